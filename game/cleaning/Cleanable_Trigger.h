#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class BoxCollider;
class Cleanable;

// The spot's zone: a body with a cleaner provider that enters a dirty spot starts a run with its
// cleaning time, and leaving pauses it. The zone is on only while the spot is dirty.
class Cleanable_Trigger final : public Component {
public:
  static constexpr const char* kTypeName = "Cleanable_Trigger";
  static void Describe(TypeBuilder<Cleanable_Trigger>& t);

  void OnCreate() override;
  void OnZoneEnter(Node& other) override;
  void OnZoneExit(Node& other) override;

  // --- designer data ---
  Cleanable* m_Cleanable = nullptr;
  BoxCollider* m_Collider = nullptr;  // a trigger on this node

private:
  static std::string CheckData(const Cleanable_Trigger& trigger);
  void OnDirt();
  void OnClean();

  Connection dirt_;
  Connection clean_;
};

}  // namespace airport
