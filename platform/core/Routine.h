#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>
#include <vector>

namespace airport {

class RoutineScheduler;
class RoutineOwner;

// A routine: a coroutine of the frame loop. Calling a routine function makes a suspended routine;
// it runs when it is started on an owner (RoutineOwner::StartRoutine) or awaited by another routine
// (nested: the child runs at once up to its first wait, and the parent goes on in the step in which
// the child ends). A Routine value owns its frame until then.
//
//   Routine Blink(Lamp& lamp) {
//     while (true) { lamp.Toggle(); co_await Seconds{0.5f}; }
//   }
//
// Order of execution (see World.h for the whole frame):
//   - StartRoutine runs the routine at once, up to its first wait.
//   - NextFrame, Seconds and WaitUntil resume in the routine step of a later frame than the one
//     they began in (after every component's OnFrame): Seconds{0} and a condition that already
//     holds still wait one frame. A condition is tested once per frame.
//   - EndOfFrame resumes after drawing, at the end of the same frame (of the next one when begun
//     at the end of a frame).
//   - In the routine step, plain waits resume first, then timed and condition waits, each kind in
//     the order its waits began; a routine that stops its own owner's routines
//     (a state hand-over) runs on to its next wait and is never resumed again.
//   - Stopping an owner's routines, or destroying its node, ends them at once and frees their
//     frames, nested ones included.
//
// Two rules keep routine frames sound:
//   - g++ 12 miscompiles a temporary inside a conditional expression in a co_await operand (it is
//     destroyed twice). Keep co_await operands plain: compute values into named locals first.
//   - Never make a capturing lambda a coroutine: its captures die before the frame does. And a
//     reference parameter must outlive every wait: pass what another may destroy as a Handle.
class Routine {
public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;                 // the started routine this frame belongs to
    std::coroutine_handle<> continuation;   // the parent awaiting this frame, if nested

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    [[noreturn]] void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Awaiting a routine runs it as a nested child of the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.scheduler = parent.promise().scheduler;
    child.slot = parent.promise().slot;
    child.continuation = parent;
    return handle_;
  }
  void await_resume() noexcept { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }

private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }
  Handle handle_;
};

// A weak reference to a started routine. Copies are cheap; stopping a routine that has already
// ended or been stopped does nothing.
class RoutineHandle {
public:
  RoutineHandle() = default;
  bool IsRunning() const;
  void Stop();

private:
  friend class RoutineScheduler;
  RoutineHandle(RoutineScheduler* s, std::uint32_t slot, std::uint32_t generation)
      : scheduler_(s), slot_(slot), generation_(generation) {}
  RoutineScheduler* scheduler_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// Anything that starts routines. Its routines end when it stops them or is destroyed; a routine
// started on another owner lives as long as that owner.
class RoutineOwner {
public:
  RoutineOwner() = default;
  explicit RoutineOwner(RoutineScheduler& scheduler) : scheduler_(&scheduler) {}
  RoutineOwner(const RoutineOwner&) = delete;
  RoutineOwner& operator=(const RoutineOwner&) = delete;
  virtual ~RoutineOwner();

  // Runs the routine at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllRoutines();
  bool HasRoutines() const { return firstSlot_ != kNoSlot; }

protected:
  void SetRoutineScheduler(RoutineScheduler& scheduler) { scheduler_ = &scheduler; }

private:
  friend class RoutineScheduler;
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  RoutineScheduler* scheduler_ = nullptr;
  std::uint32_t firstSlot_ = kNoSlot;
};

// Holds the started routines and what each waits for, and resumes them at the frame loop's
// moments. The World drives it; see World.h for the order within a frame.
class RoutineScheduler {
public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // The frame being run and the game time at it; waits begun now are measured from these.
  void BeginFrame(std::uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
    carriedFrameWaits_ = frameWaits_.size();
  }
  // Resumes the routines whose plain, timed or condition wait is met.
  void ResumeFrameWaits();
  // Resumes the routines waiting for the end of the frame.
  void ResumeEndOfFrameWaits();

  std::size_t RunningCount() const { return running_; }

  // --- used by the awaitables ---
  using Test = bool (*)(void* context);
  void WaitNextFrame(std::uint32_t slot, std::coroutine_handle<> h) {
    frameWaits_.push_back(Wait{slot, slots_[slot].generation, h});
  }
  void WaitTimed(std::uint32_t slot, std::coroutine_handle<> h, double until, Test test, void* context);
  void WaitEndOfFrame(std::uint32_t slot, std::coroutine_handle<> h) {
    endWaits_.push_back(Wait{slot, slots_[slot].generation, h});
  }
  void Finished(std::uint32_t slot) { slots_[slot].finished = true; }
  double Time() const { return time_; }

private:
  friend class RoutineOwner;
  friend class RoutineHandle;

  struct Slot {
    Routine::Handle top;
    RoutineOwner* owner = nullptr;
    std::uint32_t generation = 1;  // bumped when the routine ends: its waits and handles go stale
    std::uint32_t prev = RoutineOwner::kNoSlot;  // sibling routines of the same owner
    std::uint32_t next = RoutineOwner::kNoSlot;
    bool active = false;
    bool resuming = false;  // on the call stack right now: it cannot be destroyed yet
    bool stopped = false;   // stopped while resuming; destroyed as soon as it suspends
    bool finished = false;  // ran to its end
  };
  // A plain wait (one frame) or a wait for the end of the frame.
  struct Wait {
    std::uint32_t slot;
    std::uint32_t generation;
    std::coroutine_handle<> handle;  // the innermost frame that waits
  };
  // A wait for game time or a condition.
  struct TimedWait {
    Wait wait;
    std::uint64_t frame;  // the frame in which the wait began
    double until;         // game time at which a timed wait is met
    Test test;            // condition, or null
    void* context;
  };

  RoutineHandle Start(RoutineOwner& owner, Routine routine);
  void Resume(std::uint32_t slot, std::coroutine_handle<> h);
  void Stop(std::uint32_t slot, std::uint32_t generation);
  void StopAllOf(RoutineOwner& owner);
  void Release(std::uint32_t slot);
  void Unlink(std::uint32_t slot);
  bool IsAlive(std::uint32_t slot, std::uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].generation == generation;
  }

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Wait> frameWaits_, frameScratch_;
  std::size_t carriedFrameWaits_ = 0;  // plain waits begun before this frame; the rest began in it
  std::vector<TimedWait> timedWaits_, timedScratch_;
  std::vector<Wait> endWaits_, endScratch_;
  std::uint64_t frame_ = 0;
  double time_ = 0.0;
  std::size_t running_ = 0;
};

// --- waits ---

namespace detail {
template <typename Promise>
RoutineScheduler& SchedulerOf(std::coroutine_handle<Promise> h) {
  return *h.promise().scheduler;
}
}  // namespace detail

// Resumes in the routine step of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SchedulerOf(h).WaitNextFrame(h.promise().slot, h);
  }
  void await_resume() const noexcept {}
};

// Resumes after drawing, at the end of this frame (or of the next one when begun at the end of a
// frame).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SchedulerOf(h).WaitEndOfFrame(h.promise().slot, h);
  }
  void await_resume() const noexcept {}
};

// Resumes in the routine step of the first later frame at which this many seconds of scaled game
// time have passed.
struct Seconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    RoutineScheduler& s = detail::SchedulerOf(h);
    s.WaitTimed(h.promise().slot, h, s.Time() + static_cast<double>(seconds), nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resumes in the routine step of the first later frame at which the condition holds; the condition
// is tested once per frame from the frame after the wait began.
template <typename Condition>
struct WaitUntil {
  Condition condition;
  explicit WaitUntil(Condition c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::SchedulerOf(h).WaitTimed(h.promise().slot, h, 0.0, &Test, this);
  }
  void await_resume() const noexcept {}
  static bool Test(void* self) { return static_cast<WaitUntil*>(self)->condition(); }
};

}  // namespace airport
