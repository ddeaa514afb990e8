#pragma once

#include <cstdint>
#include <vector>

namespace airport {

// A multicast callback list. Callbacks run synchronously in subscription order. An invocation
// works on the list as it stood when it began: callbacks added during it are not called by it,
// callbacks removed during it still are. Subscribing the same callback twice calls it twice;
// unsubscribing removes the most recent matching subscription.
//
// A callback names a member function of an object (or a plain function with a context pointer).
// Two callbacks are equal when they name the same function of the same object, so a subscriber
// leaves by naming itself again.
template <typename... Args>
class Event {
public:
  using Thunk = void (*)(void* context, Args... args);

  Event() = default;
  // Subscriptions belong to one event; a copied component starts with none.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  template <auto Method, typename T>
  void Subscribe(T* object) {
    Add(object, &MemberThunk<Method, T>);
  }
  template <auto Method, typename T>
  void Unsubscribe(T* object) {
    Remove(object, &MemberThunk<Method, T>);
  }

  void Subscribe(void* context, Thunk thunk) { Add(context, thunk); }
  void Unsubscribe(void* context, Thunk thunk) { Remove(context, thunk); }

  void Invoke(Args... args) {
    const std::uint32_t generation = generation_;
    const std::size_t count = entries_.size();
    ++invoking_;
    for (std::size_t i = 0; i < count; ++i) {
      const Entry entry = entries_[i];  // the vector may grow while we call
      if (entry.added <= generation && (entry.removed == 0 || entry.removed > generation))
        entry.thunk(entry.context, args...);
    }
    if (--invoking_ == 0 && hasRemoved_) Compact();
  }

  bool Empty() const {
    for (const Entry& e : entries_)
      if (e.removed == 0) return false;
    return true;
  }
  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.removed == 0;
    return n;
  }

private:
  struct Entry {
    void* context;
    Thunk thunk;
    std::uint32_t added;    // generation at which it was added
    std::uint32_t removed;  // generation at which it was removed, 0 while subscribed
  };

  template <auto Method, typename T>
  static void MemberThunk(void* context, Args... args) {
    (static_cast<T*>(context)->*Method)(args...);
  }

  void Add(void* context, Thunk thunk) {
    entries_.push_back(Entry{context, thunk, ++generation_, 0});
  }

  void Remove(void* context, Thunk thunk) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
      Entry& e = entries_[i];
      if (e.removed == 0 && e.context == context && e.thunk == thunk) {
        if (invoking_ > 0) {
          e.removed = ++generation_;
          hasRemoved_ = true;
        } else {
          entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
      }
    }
  }

  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed != 0; });
    hasRemoved_ = false;
  }

  std::vector<Entry> entries_;
  std::uint32_t generation_ = 0;
  int invoking_ = 0;
  bool hasRemoved_ = false;
};

}  // namespace airport
