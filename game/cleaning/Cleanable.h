#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

// A spot of a gate that gets dirty at every landing and is cleaned by standing in it. Its four
// events carry the whole protocol: the skin raises the dirt and clean events for all its spots,
// and the spot's zone, panel, effects and tools each listen to the ones they show.
//
// Cleaning time adds up across interruptions: a run that loses its cleaner pauses and keeps its
// timer, and the next run counts that time towards its own length.
class Cleanable final : public Component {
public:
  static constexpr const char* kTypeName = "Cleanable";
  static void Describe(TypeBuilder<Cleanable>& t);

  // Starts or restarts a cleaning run of `incomeDuration` seconds; despite the name it does not
  // make the spot dirty. Time already counted stays counted, so a run no longer than it ends at
  // once, inside this call.
  void MakeDirty(float incomeDuration);
  bool IsCleaning() const { return cleaningRoutine_.IsRunning(); }

  Event<> BeforeCleanableEvent;      // a cleaning run starts
  Event<> CleanableDirtEvent;        // makes the spot dirty
  Event<> CleanableCleanEvent;       // makes the spot clean at once
  Event<> AfterCleanableCleanEvent;  // a cleaning run has finished

  void OnCreate() override;

  // --- designer data (starting values) and state ---
  Node* CleanableTf = nullptr;  // where a hired cleaner stands to clean this spot
  float duration = 0.0f;        // seconds of the current run
  float timer = 0.0f;           // seconds counted so far
  float progress = 0.0f;        // timer / duration
  bool IsDirty = false;
  bool HasCleaner = false;    // a body with a cleaner provider is inside the spot's zone
  bool HasCleanerAI = false;  // a hired cleaner works at the spot

private:
  Routine CleanableLoop();
  void OnDirt();
  void OnClean();

  RoutineHandle cleaningRoutine_;
  Connection dirt_;
  Connection clean_;
};

}  // namespace airport
