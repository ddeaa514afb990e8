#include "game/cleaning/Cleanable.h"

#include <algorithm>

#include "platform/core/World.h"

namespace airport {

void Cleanable::Describe(TypeBuilder<Cleanable>& t) {
  t.Field<&Cleanable::CleanableTf>("CleanableTf");
  t.Field<&Cleanable::duration>("duration");
  t.Field<&Cleanable::timer>("timer");
  t.Field<&Cleanable::progress>("progress");
  t.Field<&Cleanable::IsDirty>("IsDirty");
  t.Field<&Cleanable::HasCleaner>("HasCleaner");
  t.Field<&Cleanable::HasCleanerAI>("HasCleanerAI");
  t.Value<&Cleanable::IsCleaning>("IsCleaning");
}

void Cleanable::OnCreate() {
  dirt_ = CleanableDirtEvent.Connect<&Cleanable::OnDirt>(this);
  clean_ = CleanableCleanEvent.Connect<&Cleanable::OnClean>(this);
}

void Cleanable::OnDirt() { IsDirty = true; }

void Cleanable::OnClean() {
  IsDirty = false;
  timer = 0.0f;
  progress = 0.0f;
}

void Cleanable::MakeDirty(float incomeDuration) {
  duration = incomeDuration;
  cleaningRoutine_.Stop();
  cleaningRoutine_ = StartRoutine(CleanableLoop());
}

// Advances only while someone cleans; a second cleaner adds no speed. The test runs before the
// first wait, so a run no longer than the time already counted finishes at once.
Routine Cleanable::CleanableLoop() {
  BeforeCleanableEvent.Invoke();
  while (duration > timer && IsDirty) {
    if (HasCleaner || HasCleanerAI) {
      timer = std::min(timer + GetWorld().DeltaTime(), duration);
      progress = timer / duration;
    }
    co_await EndOfFrame{};
  }
  CleanableCleanEvent.Invoke();
  AfterCleanableCleanEvent.Invoke();
}

}  // namespace airport
