#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Car;
class CarMover;
class QueuePoint;

// A car's one state, its whole life: it takes a place in the car queue, drives there and moves up
// as the line re-forms, is checked in once it is first, drops its cash, leaves the queue (the cars
// behind move up), drives to the exit and is removed there.
class CarState_Checking final : public Component {
public:
  static constexpr const char* kTypeName = "CarState_Checking";
  static void Describe(TypeBuilder<CarState_Checking>& t);

  // Takes the next place in the car queue. A car made while the queue is full has no place to
  // drive to: it is removed before it is ever drawn.
  void OnStateEnter();
  Routine StateLoop();
  // The line re-formed: take the place handed out now and drive there.
  void OnRefreshPoint();

  // --- designer data ---
  Car* m_Car = nullptr;
  CarMover* m_CarMover = nullptr;

  // --- state ---
  QueuePoint* CurrentQueuePoint = nullptr;

private:
  static std::string CheckData(const CarState_Checking& state);
  void DriveToPlace();

  Connection membership_;  // in the car queue until the car leaves it (or is gone)
};

// Starts the car's state at its first frame.
class CarStateManager final : public Component {
public:
  static constexpr const char* kTypeName = "CarStateManager";
  static void Describe(TypeBuilder<CarStateManager>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  CarState_Checking* InitialState = nullptr;

private:
  static std::string CheckData(const CarStateManager& manager);
};

}  // namespace airport
