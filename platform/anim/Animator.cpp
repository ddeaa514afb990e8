/*
 * Chooses which clip a character shows from its named parameters. Setting a parameter to a new
 * value leads to ShowState, which looks for the first state whose parameter is set and, if the
 * choice differs from shown_, passes its clip to the clip players.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/ClipPlayer.h"

namespace airport {

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field<&Animator::clipPlayers>("clipPlayers");
  t.Field<&Animator::states>("states");
  t.Field<&Animator::defaultClip>("defaultClip");
  t.Value<&Animator::ShownClip>("ShownClip");
  t.Check(&Animator::CheckData);
}

std::string Animator::CheckData(const Animator& animator) {
  for (std::size_t i = 0; i < animator.clipPlayers.size(); ++i)
    if (!animator.clipPlayers[i]) return "clipPlayers[" + std::to_string(i) + "]: must name a clip player";
  for (std::size_t i = 0; i < animator.states.size(); ++i)
    if (animator.states[i].parameter.empty())
      return "states[" + std::to_string(i) + "].parameter: must name a parameter";
  return "";
}

void Animator::Set(std::string_view name, float value) {
  for (Parameter& p : parameters_)
    if (p.name == name) {
      // An unchanged value stops here, so callers may set a parameter every frame at little cost.
      if (p.value == value) return;
      p.value = value;
      ShowState();
      return;
    }
  parameters_.push_back(Parameter{std::string(name), value});
  ShowState();
}

float Animator::Get(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return p.value;
  return 0.0f;
}

const std::string& Animator::ShownClip() const {
  static const std::string kNone;
  if (shown_ == kNothingShown) return kNone;
  return shown_ == kDefaultShown ? defaultClip : states[static_cast<std::size_t>(shown_)].clip;
}

void Animator::ShowState() {
  // With nothing to show, shown_ keeps its first value and the clip players are left alone.
  if (states.empty() && defaultClip.empty()) return;
  int shown = kDefaultShown;
  // The loop ends at the first match, so list order is priority: with two parameters set the
  // earlier state wins, and clearing it brings up the later one.
  for (std::size_t i = 0; i < states.size() && shown == kDefaultShown; ++i)
    if (GetBool(states[i].parameter)) shown = static_cast<int>(i);
  // Compares state indices, not clip names, so moving between two states with the same clip starts
  // that clip afresh.
  if (shown == shown_) return;
  shown_ = shown;
  // A player without the clip stops where it is rather than go on with the last state's.
  for (ClipPlayer* player : clipPlayers) {
    // Play returns early for a name the player does not have, so without this call the old clip
    // would run on.
    player->Stop();
    player->Play(ShownClip());
  }
}

}  // namespace airport
