#include "platform/core/Routine.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace airport {

namespace {
// Game time is a sum of float frame steps: a wait of 0.3 s at 1/60 s frames is met after 18 frames
// even where the sum lands a hair below 0.3.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
  // Game logic reports no errors through routines; an escaping exception is a programming fault.
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fatal: exception escaped a routine: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "fatal: exception escaped a routine\n");
  }
  std::abort();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) return p.continuation;  // a nested child: its parent goes on now
  p.scheduler->Finished(p.slot);
  return std::noop_coroutine();
}

// --- RoutineHandle ---

bool RoutineHandle::IsRunning() const {
  return scheduler_ && scheduler_->IsAlive(slot_, generation_) && !scheduler_->slots_[slot_].stopped &&
         !scheduler_->slots_[slot_].finished;
}

void RoutineHandle::Stop() {
  if (scheduler_) scheduler_->Stop(slot_, generation_);
}

// --- RoutineOwner ---

RoutineOwner::~RoutineOwner() { StopAllRoutines(); }

RoutineHandle RoutineOwner::StartRoutine(Routine routine) {
  return scheduler_->Start(*this, std::move(routine));
}

void RoutineOwner::StopAllRoutines() {
  if (scheduler_) scheduler_->StopAllOf(*this);
}

// --- RoutineScheduler ---

RoutineScheduler::RoutineScheduler() {
  slots_.reserve(256);
  frameWaits_.reserve(256);
  frameScratch_.reserve(256);
  timedWaits_.reserve(256);
  timedScratch_.reserve(256);
  endWaits_.reserve(64);
  endScratch_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].active) Release(i);
}

RoutineHandle RoutineScheduler::Start(RoutineOwner& owner, Routine routine) {
  Routine::Handle top = routine.Release();
  if (!top) return {};
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.top = top;
  slot.owner = &owner;
  slot.active = true;
  slot.stopped = false;
  slot.finished = false;
  slot.prev = RoutineOwner::kNoSlot;
  slot.next = owner.firstSlot_;
  if (owner.firstSlot_ != RoutineOwner::kNoSlot) slots_[owner.firstSlot_].prev = index;
  owner.firstSlot_ = index;
  ++running_;

  top.promise().scheduler = this;
  top.promise().slot = index;
  const RoutineHandle handle{this, index, slot.generation};
  Resume(index, top);
  return handle;
}

void RoutineScheduler::Resume(std::uint32_t index, std::coroutine_handle<> h) {
  slots_[index].resuming = true;
  h.resume();
  Slot& slot = slots_[index];  // the vector may have grown while the routine ran
  slot.resuming = false;
  if (slot.stopped || slot.finished) Release(index);
}

void RoutineScheduler::Stop(std::uint32_t index, std::uint32_t generation) {
  if (!IsAlive(index, generation)) return;
  Slot& slot = slots_[index];
  if (slot.resuming) {
    // It is running this very moment; it ends when it next suspends. Its owner may be gone by then.
    slot.stopped = true;
    Unlink(index);
  } else {
    Release(index);
  }
}

void RoutineScheduler::StopAllOf(RoutineOwner& owner) {
  std::uint32_t index = owner.firstSlot_;
  while (index != RoutineOwner::kNoSlot) {
    const std::uint32_t next = slots_[index].next;
    Stop(index, slots_[index].generation);
    index = next;
  }
}

void RoutineScheduler::Release(std::uint32_t index) {
  if (!slots_[index].active) return;
  // Unlink from the owner first: destroying the frame may run destructors that look at the owner.
  Unlink(index);
  Slot& slot = slots_[index];
  Routine::Handle top = slot.top;
  slot.top = {};
  slot.active = false;
  slot.stopped = false;
  slot.finished = false;
  ++slot.generation;  // every wait and handle of this routine is now stale
  freeSlots_.push_back(index);
  --running_;
  top.destroy();  // destroys nested children with it
}

void RoutineScheduler::Unlink(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (!slot.owner) return;
  if (slot.prev != RoutineOwner::kNoSlot)
    slots_[slot.prev].next = slot.next;
  else
    slot.owner->firstSlot_ = slot.next;
  if (slot.next != RoutineOwner::kNoSlot) slots_[slot.next].prev = slot.prev;
  slot.owner = nullptr;
  slot.prev = slot.next = RoutineOwner::kNoSlot;
}

void RoutineScheduler::WaitTimed(std::uint32_t slot, std::coroutine_handle<> h, double until, Test test,
                                 void* context) {
  timedWaits_.push_back(TimedWait{Wait{slot, slots_[slot].generation, h}, frame_, until, test, context});
}

void RoutineScheduler::ResumeFrameWaits() {
  // Waits begun while this step runs land in the fresh lists and are looked at next frame; plain
  // waits begun earlier in this frame are carried over untouched.
  frameScratch_.swap(frameWaits_);
  const std::size_t due = carriedFrameWaits_;
  for (std::size_t i = 0; i < due; ++i) {
    const Wait& w = frameScratch_[i];
    if (IsAlive(w.slot, w.generation)) Resume(w.slot, w.handle);
  }
  frameWaits_.insert(frameWaits_.end(), frameScratch_.begin() + static_cast<std::ptrdiff_t>(due), frameScratch_.end());
  frameScratch_.clear();
  carriedFrameWaits_ = 0;

  if (timedWaits_.empty()) return;
  timedScratch_.swap(timedWaits_);
  for (const TimedWait& t : timedScratch_) {
    if (!IsAlive(t.wait.slot, t.wait.generation)) continue;
    bool met = t.frame < frame_;
    if (met) met = t.test ? t.test(t.context) : time_ + kTimeTolerance >= t.until;
    if (met)
      Resume(t.wait.slot, t.wait.handle);
    else
      timedWaits_.push_back(t);
  }
  timedScratch_.clear();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  if (endWaits_.empty()) return;
  endScratch_.swap(endWaits_);
  for (const Wait& w : endScratch_)
    if (IsAlive(w.slot, w.generation)) Resume(w.slot, w.handle);
  endScratch_.clear();
}

}  // namespace airport
