#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class QueuePoint;

// A member's refresh callback: an operation without arguments on one member. Two are equal when
// they name the same operation of the same member, so a member leaves by naming itself again.
// The member also lends a Connection of its own that holds the subscription: a member destroyed
// without leaving drops out of the line's callbacks instead of being called after it is gone.
struct RefreshCallback {
  void* member = nullptr;
  Event<>::Thunk thunk = nullptr;
  Connection* membership = nullptr;

  template <auto Method, typename T>
  static RefreshCallback Of(T* member, Connection& membership) {
    return {member, [](void* m) { (static_cast<T*>(m)->*Method)(); }, &membership};
  }
  explicit operator bool() const { return thunk != nullptr; }
};

// Fixed places in a line, handed out in order. Whenever a member leaves, the line re-forms at
// once: every remaining member's callback runs, in the order they joined, and each takes a place
// again from the front (calling CanGetWaitingQueue without a callback). Walking to the places is
// the members' business.
class CustomerWaitingQueue final : public Component {
public:
  static constexpr const char* kTypeName = "CustomerWaitingQueue";
  static void Describe(TypeBuilder<CustomerWaitingQueue>& t);

  int QueuePointCount() const { return static_cast<int>(QueuePointList.size()); }
  // A newcomer would get a place.
  bool CanGetFreeWaitingQueue() const { return lastIndex < QueuePointCount(); }
  // The next place, if any is left; a joining member passes its callback, which is kept until it
  // leaves. A full line gives false, no place, and keeps no callback.
  bool CanGetWaitingQueue(QueuePoint*& queuePoint, RefreshCallback refreshPoint = {});
  // The member leaves; the others re-form the line from the front, inside this call. A member
  // that is not in the line is refused with a line in the log (the others re-form all the same).
  void LeaveWaitingQueue(RefreshCallback refreshPoint);
  // The place's index in the line (0 is the head); -1 for a place of another line.
  int GetMyIndexInQueue(const QueuePoint* queuePoint) const;

  // --- designer data ---
  std::vector<QueuePoint*> QueuePointList;  // in line order: index 0 is the head

  // The next place to hand out: the members placed since the last re-forming began.
  int lastIndex = 0;
  // The members' refresh callbacks, in join order.
  Event<> refreshPointEvent;

private:
  static std::string CheckData(const CustomerWaitingQueue& queue);
};

}  // namespace airport
