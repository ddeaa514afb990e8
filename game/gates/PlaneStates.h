#pragma once

#include "platform/core/Component.h"

namespace airport {

class Plane;
class PlaneMover;

// The plane's flight cycle as a chain of three states, each a component with a state loop:
// waiting for passengers, taking off and flying out, landing and waiting for the room to be clean.
// A state hands over by stopping its own routines and starting its successor's loop, so exactly
// one state loop runs at a time. The turns read their start rotation from the state's own node:
// on the plane's node, each turn closes in on its target along the curve.
class PlaneState : public Component {
public:
  virtual Routine StateLoop() = 0;

  // --- designer data ---
  Plane* m_Plane = nullptr;
  PlaneMover* m_PlaneMover = nullptr;

protected:
  template <typename T>
  static void DescribeState(TypeBuilder<T>& t) {
    t.template Field<&T::m_Plane>("m_Plane");
    t.template Field<&T::m_PlaneMover>("m_PlaneMover");
  }
  // The plane and mover of a state, and its successor under the given field name.
  static std::string CheckState(const PlaneState& state, const PlaneState* next, const char* nextField);
  // Stops this state's routines and starts the successor's loop.
  void OnStateChange(PlaneState& next);
};

class PlaneState_TakeOff;
class PlaneState_Land;

// Open, blades slow, boarding: waits for a full plane and no upgrade, then fires the take-off
// event 0.3 s later and hands over 1 s after that.
class PlaneState_WaitForCustomer final : public PlaneState {
public:
  static constexpr const char* kTypeName = "PlaneState_WaitForCustomer";
  static void Describe(TypeBuilder<PlaneState_WaitForCustomer>& t);
  Routine StateLoop() override;

  PlaneState_TakeOff* NextState_TakeOff = nullptr;

private:
  static std::string CheckData(const PlaneState_WaitForCustomer& state);
};

// Turns to the take-off heading, closes up, speeds the blades and steam, and flies the take-off
// path to its end.
class PlaneState_TakeOff final : public PlaneState {
public:
  static constexpr const char* kTypeName = "PlaneState_TakeOff";
  static void Describe(TypeBuilder<PlaneState_TakeOff>& t);
  Routine StateLoop() override;

  PlaneState_Land* NextState_Land = nullptr;

private:
  static std::string CheckData(const PlaneState_TakeOff& state);
};

// Flies the landing path (its last leg at speed 8), turns to the parking heading, opens for the
// passengers to get off, closes 0.6 s after the last, and waits until the room is clean.
class PlaneState_Land final : public PlaneState {
public:
  static constexpr const char* kTypeName = "PlaneState_Land";
  static void Describe(TypeBuilder<PlaneState_Land>& t);
  Routine StateLoop() override;

  PlaneState_WaitForCustomer* NextState_Wait = nullptr;

private:
  static std::string CheckData(const PlaneState_Land& state);
  Routine PlaneLand();
};

// Starts the initial state's loop when it is first enabled.
class PlaneStateManager final : public Component {
public:
  static constexpr const char* kTypeName = "PlaneStateManager";
  static void Describe(TypeBuilder<PlaneStateManager>& t);

  void OnEnabled() override;

  PlaneState_WaitForCustomer* InitialState = nullptr;

private:
  static std::string CheckData(const PlaneStateManager& manager);

  // Disabling a component leaves its routines running, so enabling it again must not start a
  // second loop beside the one that runs.
  bool started_ = false;
};

}  // namespace airport
