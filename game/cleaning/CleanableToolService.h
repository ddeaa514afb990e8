#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Cleanable;
class ClipPlayer;

// The cleaning tools beside a dirty spot and the spot's dirty and clean clips.
class CleanableToolService final : public Component {
public:
  static constexpr const char* kTypeName = "CleanableToolService";
  static void Describe(TypeBuilder<CleanableToolService>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  Cleanable* m_Cleanable = nullptr;
  ClipPlayer* m_CleanableAnimation = nullptr;  // may be empty
  bool NeedPump = false;
  std::vector<Node*> PlaneTools;  // shown while the spot is dirty; empty entries are skipped

private:
  static std::string CheckData(const CleanableToolService& tools);
  void OnDirt();
  void OnAfterCleaning();
  void ShowTools(bool shown);
  Routine DirtyRoutine();
  void PlayCleanClips();

  Connection dirt_;
  Connection after_;
};

}  // namespace airport
