#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Stackable;

// A stack: the ordered items a worker carries or a pile holds (index 0 at the bottom), with a
// capacity that upgrades raise and that is stored under "Stack_" + stackKey. It only keeps the
// list; a layout listening to its events moves the items' nodes. Items move between stacks only
// through these operations.
class StackingManager final : public Component {
public:
  static constexpr const char* kTypeName = "StackingManager";
  static void Describe(TypeBuilder<StackingManager>& t);

  // --- queries ---
  const std::vector<Stackable*>& StackableList() const { return _stackableList; }
  bool HasCapacity() const { return ItemCount() < _capacity; }
  bool HasItem() const { return !_stackableList.empty(); }
  int ItemCount() const { return static_cast<int>(_stackableList.size()); }

  // --- changes ---
  // Puts the item on top with no capacity test (the carriers test HasCapacity first; cash piles
  // may grow past it), tells the listeners, and keeps the top item from being taken for 0.5 s.
  void AddStackable(Stackable& stackable);
  // Takes out the item's first occurrence, if any, and tells the listeners in either case.
  void RemoveStackable(Stackable& stackable);
  // The top item, taken out; false while the stack is empty or within 0.5 s of its last add.
  bool GetLastStackable(Stackable*& stackable);
  // The lowest item of the kind, taken out; never delayed by a recent add.
  bool GetStackableByType(std::string_view stackableType, Stackable*& stackable);
  // The lowest item whose kind is that of any of the accepted item templates, taken out.
  bool GetStackableByTypeList(const std::vector<TemplateRef>& acceptedList, Stackable*& stackable);
  void UpgradeCapacity(int value);

  // After the list has changed, so listeners see the new count.
  Event<Stackable&> StackableAddEvent;
  Event<Stackable&> StackableRemoveEvent;

  // The stored capacity, if any, replaces the designed one.
  void OnCreate() override;

  // --- designer data ---
  std::string stackKey;
  int _capacity = 0;
  std::vector<Stackable*> _stackableList;  // as designed at the start of a run, normally empty

private:
  static std::string CheckData(const StackingManager& stack);
  Routine BusyRoutine();

  bool IsBusy = false;
  RoutineHandle busyRoutine_;
};

}  // namespace airport
