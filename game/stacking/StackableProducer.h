#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class Stackable;
class StackingManager;

// A supply point that never runs out: while a carrier stands in its zone and has room, it gets a
// new item every 0.3 s (plus a frame). Only the carrier that entered last is served, and any
// carrier leaving ends the service. Remembers, across runs, that a carrier has ever come.
class StackableProducer final : public Component {
public:
  static constexpr const char* kTypeName = "StackableProducer";
  static void Describe(TypeBuilder<StackableProducer>& t);

  // True once any carrier has entered the zone, in this run or an earlier one.
  bool EnterPlayer() const { return enterPlayer_; }

  // Gives items to a stack without it entering the zone: one now and one every 0.3 s while the
  // stack has room; ends as soon as it has none, or is destroyed. Run it as a routine of this
  // producer.
  Routine CanGiveStackable(Handle<StackingManager> targetStackingManager);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnZoneEnter(Node& other) override;
  void OnZoneExit(Node& other) override;

  // --- designer data ---
  std::string producerStr;
  TemplateRef productTemplate;  // the item it makes
  Node* produceTf = nullptr;    // where new items appear

private:
  static std::string CheckData(const StackableProducer& producer);
  Routine ProduceRoutine(Handle<StackingManager> carrier);
  Stackable* MakeItem();

  std::string storedKey_;  // "Producer_" + producerStr
  bool enterPlayer_ = false;
  RoutineHandle produceRoutine_;
};

}  // namespace airport
