/*
 * Holds the ordered item list and announces each change through events, on which the layouts act.
 * The three Get methods differ in how they choose an item, but all take it out through
 * RemoveStackable, so listeners hear of it in the same way. AddStackable also starts a busy time
 * that blocks GetLastStackable, and the capacity is loaded at creation and saved on each upgrade.
 */
#include "game/stacking/StackingManager.h"

#include <algorithm>

#include "game/frame/PlayerPrefsManager.h"
#include "game/stacking/Stackable.h"
#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kBusySeconds = 0.5f;
}  // namespace

void StackingManager::Describe(TypeBuilder<StackingManager>& t) {
  t.Field<&StackingManager::stackKey>("stackKey");
  t.Field<&StackingManager::_capacity>("_capacity");
  t.Field<&StackingManager::_stackableList>("_stackableList");
  t.Value<&StackingManager::IsBusy>("IsBusy");
  t.Value<&StackingManager::ItemCount>("ItemCount");
  t.Value<&StackingManager::HasCapacity>("HasCapacity");
  t.Value<&StackingManager::HasItem>("HasItem");
  t.Operation<&StackingManager::AddStackable>("AddStackable");
  t.Operation<&StackingManager::RemoveStackable>("RemoveStackable");
  t.Operation<&StackingManager::UpgradeCapacity>("UpgradeCapacity");
  t.Check(&StackingManager::CheckData);
}

std::string StackingManager::CheckData(const StackingManager& stack) {
  // The searches by type dereference entries without a test.
  for (const Stackable* item : stack._stackableList)
    if (!item) return "_stackableList: every entry must name an item";
  return CheckRange("_capacity", stack._capacity, 0, designer_limits::kCount);
}

void StackingManager::OnCreate() {
  _capacity = PlayerPrefsManager::Instance(GetWorld()).LoadStack(stackKey, _capacity);
}

void StackingManager::AddStackable(Stackable& stackable) {
  _stackableList.push_back(&stackable);
  StackableAddEvent.Invoke(stackable);
  // The old timer must stop, or it would end the new busy time early: with adds at 0 and 0.3
  // seconds the stack stays busy until 0.8, not 0.5.
  busyRoutine_.Stop();
  busyRoutine_ = StartRoutine(BusyRoutine());
}

void StackingManager::RemoveStackable(Stackable& stackable) {
  const auto it = std::find(_stackableList.begin(), _stackableList.end(), &stackable);
  // The order of the rest is kept, and items above the gap move down one index.
  if (it != _stackableList.end()) _stackableList.erase(it);
  StackableRemoveEvent.Invoke(stackable);
}

bool StackingManager::GetLastStackable(Stackable*& stackable) {
  stackable = nullptr;
  if (_stackableList.empty() || IsBusy) return false;
  stackable = _stackableList.back();
  RemoveStackable(*stackable);
  return true;
}

bool StackingManager::GetStackableByType(std::string_view stackableType, Stackable*& stackable) {
  stackable = nullptr;
  for (Stackable* item : _stackableList) {
    if (item->StackableType != stackableType) continue;
    stackable = item;
    // Erasing invalidates the loop's iterators, so the method must return without another step.
    RemoveStackable(*item);
    return true;
  }
  return false;
}

bool StackingManager::GetStackableByTypeList(const std::vector<TemplateRef>& acceptedList, Stackable*& stackable) {
  stackable = nullptr;
  // The stack's order decides, not the list's: with B below A and a list of A, B, the result is B.
  // Entries without a node or a Stackable match nothing.
  for (Stackable* item : _stackableList) {
    const bool accepted = std::any_of(acceptedList.begin(), acceptedList.end(), [item](const TemplateRef& t) {
      const Stackable* kind = t.node ? t.node->GetComponent<Stackable>() : nullptr;
      return kind && kind->StackableType == item->StackableType;
    });
    if (!accepted) continue;
    stackable = item;
    RemoveStackable(*item);
    return true;
  }
  return false;
}

void StackingManager::UpgradeCapacity(int value) {
  _capacity += value;
  // The new total is stored, not the increase: 3 raised by 2 saves 5.
  PlayerPrefsManager::Instance(GetWorld()).SaveStack(stackKey, _capacity);
}

Routine StackingManager::BusyRoutine() {
  IsBusy = true;
  co_await Seconds{kBusySeconds};
  // A stopped run never gets here, so the mark stays set until its replacement finishes.
  IsBusy = false;
}

}  // namespace airport
