/*
 * Hands out new items in two ways: a zone entry starts ProduceRoutine, while CanGiveStackable is
 * for callers who name the stack themselves. Both make an item through MakeItem and add it only
 * when the stack has room. A zone entry also sets enterPlayer_ and stores it under storedKey_,
 * which OnCreate builds and OnFirstFrame looks up.
 */
#include "game/stacking/StackableProducer.h"

#include "game/frame/PlayerPrefsManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kProduceSeconds = 0.3f;
}  // namespace

void StackableProducer::Describe(TypeBuilder<StackableProducer>& t) {
  t.Field<&StackableProducer::producerStr>("producerStr");
  t.Field<&StackableProducer::productTemplate>("productTemplate");
  t.Field<&StackableProducer::produceTf>("produceTf");
  t.Value<&StackableProducer::EnterPlayer>("EnterPlayer");
  t.Operation<&StackableProducer::CanGiveStackable>("CanGiveStackable");
  t.Check(&StackableProducer::CheckData);
}

std::string StackableProducer::CheckData(const StackableProducer& producer) {
  if (!producer.productTemplate || !producer.productTemplate.node->GetComponent<Stackable>())
    return "productTemplate: must be an item template (one with a Stackable)";
  if (!producer.produceTf) return "produceTf: where items appear must be set";
  return "";
}

// Producers with the same producerStr share one stored key, and so one remembered visit.
void StackableProducer::OnCreate() { storedKey_ = "Producer_" + producerStr; }

// The key's presence alone counts, not its value. This only ever raises the flag, so an entry
// before this point is not undone.
void StackableProducer::OnFirstFrame() {
  if (PlayerPrefsManager::Instance(GetWorld()).HasKey(storedKey_)) enterPlayer_ = true;
}

void StackableProducer::OnZoneEnter(Node& other) {
  StackingManager* stack = other.GetComponent<StackingManager>();
  if (!stack) return;
  produceRoutine_.Stop();
  produceRoutine_ = StartRoutine(ProduceRoutine(stack));
  enterPlayer_ = true;
  PlayerPrefsManager::Instance(GetWorld()).SetBool(storedKey_, true);
}

void StackableProducer::OnZoneExit(Node& other) {
  if (other.GetComponent<StackingManager>()) produceRoutine_.Stop();
}

Stackable* StackableProducer::MakeItem() {
  Node& item = GetWorld().Instantiate(*productTemplate.node, produceTf->Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return item.GetComponent<Stackable>();
}

// A carrier destroyed in the zone never reports its exit; its handle ends the service instead.
Routine StackableProducer::ProduceRoutine(Handle<StackingManager> carrier) {
  while (StackingManager* stack = carrier.Get()) {
    // A full carrier does not end the service: the loop looks again next frame. The NextFrame wait
    // stays outside this branch, or a full carrier would keep the loop spinning within one frame.
    if (stack->HasCapacity()) {
      if (Stackable* item = MakeItem()) stack->AddStackable(*item);
      co_await Seconds{kProduceSeconds};
    }
    co_await NextFrame{};
  }
}

Routine StackableProducer::CanGiveStackable(Handle<StackingManager> targetStackingManager) {
  while (StackingManager* stack = targetStackingManager.Get()) {
    // Unlike the zone service, this one ends at a full stack and has to be started again.
    if (!stack->HasCapacity()) break;
    if (Stackable* item = MakeItem()) stack->AddStackable(*item);
    co_await Seconds{kProduceSeconds};
  }
}

}  // namespace airport
