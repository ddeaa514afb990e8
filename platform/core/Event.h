#pragma once

#include <cstdint>
#include <vector>

namespace airport {

class EventBase;

// A multicast callback list. Callbacks run synchronously in subscription order. An invocation
// works on the list as it stood when it began: callbacks added during it are not called by it,
// callbacks removed during it still are. Subscribing the same callback twice calls it twice;
// unsubscribing removes the most recent matching subscription.
//
// A callback names a member function of an object (or a plain function with a context pointer).
// Two callbacks are equal when they name the same function of the same object, so a subscriber
// can leave by naming itself again.
//
// Who unsubscribes before what dies: a subscriber must be off every event before it dies. Hold
// the subscription as a Connection (Connect) and that is done for you: the connection leaves when
// it is dropped, so a member Connection leaves with its component, and a connection whose event
// died first is inert. A subscription made with Subscribe is the subscriber's to end with
// Unsubscribe; use it only where the rules make a subscriber leave by naming itself (the waiting
// queues), and even there keep a Connection as well, so that a subscriber destroyed without
// leaving is not called.
//
//   class Pile : public Component {
//     void OnEnabled() override { added_ = stack->StackableAddEvent.Connect<&Pile::OnAdded>(this); }
//     void OnDisabled() override { added_.Disconnect(); }
//     Connection added_;
//   };

// One subscription, owned by its subscriber. Move-only; dropping it unsubscribes.
class Connection {
public:
  Connection() = default;
  Connection(Connection&& other) noexcept { TakeOver(other); }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      TakeOver(other);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  // Ends the subscription, if it is still on; harmless to call again.
  void Disconnect();
  // Its event still holds the subscription.
  bool Connected() const;

private:
  friend class EventBase;
  // Made in place in the subscriber's value (a returned prvalue), where it links itself.
  Connection(EventBase& event, std::uint32_t id) noexcept;
  void TakeOver(Connection& other) noexcept;
  void Unlink() noexcept;

  EventBase* event_ = nullptr;
  std::uint32_t id_ = 0;  // the subscription's generation in its event
  Connection* prev_ = nullptr;  // the event's connections, so that a dying event can leave them
  Connection* next_ = nullptr;
};

// The subscription list of every Event, whatever its arguments.
class EventBase {
public:
  bool Empty() const;
  std::size_t SubscriberCount() const;

protected:
  using AnyThunk = void (*)();
  struct Entry {
    void* context;
    AnyThunk thunk;  // the Event's own thunk type, stored as a plain function pointer
    std::uint32_t added;    // generation at which it was added: also the subscription's id
    std::uint32_t removed;  // generation at which it was removed, 0 while subscribed
  };

  EventBase() = default;
  // Subscriptions belong to one event; a copied component starts with none.
  EventBase(const EventBase&) {}
  EventBase& operator=(const EventBase&) { return *this; }
  ~EventBase();

  std::uint32_t Add(void* context, AnyThunk thunk);
  Connection AddConnected(void* context, AnyThunk thunk);
  // The most recent matching subscription goes; false when none matched.
  bool Remove(void* context, AnyThunk thunk);
  void RemoveId(std::uint32_t id);
  bool HasId(std::uint32_t id) const;
  void EndInvoke() {
    if (--invoking_ == 0 && hasRemoved_) Compact();
  }

  std::vector<Entry> entries_;
  std::uint32_t generation_ = 0;
  int invoking_ = 0;

private:
  friend class Connection;
  void Drop(std::vector<Entry>::iterator entry);
  void Compact();

  bool hasRemoved_ = false;
  Connection* connections_ = nullptr;
};

template <typename... Args>
class Event : public EventBase {
public:
  using Thunk = void (*)(void* context, Args... args);

  template <auto Method, typename T>
  void Subscribe(T* object) {
    Add(object, Erase(&MemberThunk<Method, T>));
  }
  void Subscribe(void* context, Thunk thunk) { Add(context, Erase(thunk)); }

  template <auto Method, typename T>
  [[nodiscard]] Connection Connect(T* object) {
    return AddConnected(object, Erase(&MemberThunk<Method, T>));
  }
  [[nodiscard]] Connection Connect(void* context, Thunk thunk) { return AddConnected(context, Erase(thunk)); }

  // False when no subscription matched: the caller, which knows its world, says so in its log.
  template <auto Method, typename T>
  [[nodiscard]] bool Unsubscribe(T* object) {
    return Remove(object, Erase(&MemberThunk<Method, T>));
  }
  [[nodiscard]] bool Unsubscribe(void* context, Thunk thunk) { return Remove(context, Erase(thunk)); }

  void Invoke(Args... args) {
    const std::uint32_t generation = generation_;
    const std::size_t count = entries_.size();
    ++invoking_;
    for (std::size_t i = 0; i < count; ++i) {
      const Entry entry = entries_[i];  // the vector may grow while we call
      if (entry.added <= generation && (entry.removed == 0 || entry.removed > generation))
        reinterpret_cast<Thunk>(entry.thunk)(entry.context, args...);
    }
    EndInvoke();
  }

private:
  template <auto Method, typename T>
  static void MemberThunk(void* context, Args... args) {
    (static_cast<T*>(context)->*Method)(args...);
  }
  static AnyThunk Erase(Thunk thunk) { return reinterpret_cast<AnyThunk>(thunk); }
};

// --- inline definitions ---

inline void Connection::Disconnect() {
  if (!event_) return;
  EventBase* event = event_;
  Unlink();
  event->RemoveId(id_);
}

inline bool Connection::Connected() const { return event_ && event_->HasId(id_); }

inline void Connection::TakeOver(Connection& other) noexcept {
  event_ = other.event_;
  id_ = other.id_;
  prev_ = other.prev_;
  next_ = other.next_;
  if (!event_) return;
  if (prev_)
    prev_->next_ = this;
  else
    event_->connections_ = this;
  if (next_) next_->prev_ = this;
  other.event_ = nullptr;
  other.prev_ = other.next_ = nullptr;
}

inline void Connection::Unlink() noexcept {
  if (prev_)
    prev_->next_ = next_;
  else
    event_->connections_ = next_;
  if (next_) next_->prev_ = prev_;
  event_ = nullptr;
  prev_ = next_ = nullptr;
}

inline EventBase::~EventBase() {
  // Connections that outlive their event become inert.
  for (Connection* c = connections_; c;) {
    Connection* next = c->next_;
    c->event_ = nullptr;
    c->prev_ = c->next_ = nullptr;
    c = next;
  }
}

inline bool EventBase::Empty() const {
  for (const Entry& e : entries_)
    if (e.removed == 0) return false;
  return true;
}

inline std::size_t EventBase::SubscriberCount() const {
  std::size_t n = 0;
  for (const Entry& e : entries_) n += e.removed == 0;
  return n;
}

inline std::uint32_t EventBase::Add(void* context, AnyThunk thunk) {
  entries_.push_back(Entry{context, thunk, ++generation_, 0});
  return generation_;
}

// g++ 12 takes the link to a returned temporary for a dangling pointer, though the move that
// follows relinks the list to the value it lands in.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
inline Connection::Connection(EventBase& event, std::uint32_t id) noexcept
    : event_(&event), id_(id), next_(event.connections_) {
  if (next_) next_->prev_ = this;
  event.connections_ = this;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

inline Connection EventBase::AddConnected(void* context, AnyThunk thunk) {
  const std::uint32_t id = Add(context, thunk);
  return Connection(*this, id);
}

inline bool EventBase::Remove(void* context, AnyThunk thunk) {
  for (std::size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    if (e.removed == 0 && e.context == context && e.thunk == thunk) {
      Drop(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

inline void EventBase::RemoveId(std::uint32_t id) {
  // Already gone when the subscriber left by naming itself.
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->added == id) {
      if (it->removed == 0) Drop(it);
      return;
    }
}

inline bool EventBase::HasId(std::uint32_t id) const {
  for (const Entry& e : entries_)
    if (e.added == id) return e.removed == 0;
  return false;
}

inline void EventBase::Drop(std::vector<Entry>::iterator entry) {
  if (invoking_ > 0) {
    entry->removed = ++generation_;
    hasRemoved_ = true;
  } else {
    entries_.erase(entry);
  }
}

inline void EventBase::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.removed != 0; });
  hasRemoved_ = false;
}

}  // namespace airport
