#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

class ClipPlayer;

// One look of a character: while its bool parameter is set, its clip plays.
struct AnimatorState {
  static constexpr const char* kTypeName = "AnimatorState";
  static void Describe(RecordBuilder<AnimatorState>& r) {
    r.Field<&AnimatorState::parameter>("parameter").Field<&AnimatorState::clip>("clip");
  }
  std::string parameter;
  std::string clip;
};

// Named parameters that drive a character's look (walking, carrying, speed). A parameter exists
// from the first time it is set; one never set reads as false or 0.
//
// The designer's states turn the bool parameters into clips: the first state whose parameter is
// set is shown, or the default clip while none is, and every clip player of the character's
// moving parts plays the shown clip by its name. The clips change only when the state shown does.
class Animator final : public Component {
public:
  static constexpr const char* kTypeName = "Animator";
  static void Describe(TypeBuilder<Animator>& t);

  void SetBool(std::string_view name, bool value) { Set(name, value ? 1.0f : 0.0f); }
  bool GetBool(std::string_view name) const { return Get(name) != 0.0f; }
  void SetFloat(std::string_view name, float value) { Set(name, value); }
  float GetFloat(std::string_view name) const { return Get(name); }

  // The clip shown now; empty before the first frame and without states.
  const std::string& ShownClip() const;

  void OnFirstFrame() override { ShowState(); }

  // --- designer data ---
  std::vector<ClipPlayer*> clipPlayers;
  std::vector<AnimatorState> states;  // in priority order
  std::string defaultClip;            // shown while no state's parameter is set

private:
  struct Parameter {
    std::string name;
    float value;
  };
  static std::string CheckData(const Animator& animator);
  void Set(std::string_view name, float value);
  float Get(std::string_view name) const;
  void ShowState();

  std::vector<Parameter> parameters_;
  static constexpr int kNothingShown = -2;
  static constexpr int kDefaultShown = -1;
  int shown_ = kNothingShown;  // the index of the state shown, or the default
};

}  // namespace airport
