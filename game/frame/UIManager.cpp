/*
 * Keeps the cash label in step with the cash asset and sets the world's time scale from a list of
 * multipliers. OnCreate fills the label once and then subscribes to the asset's change event; from
 * there each change refreshes the label and plays a clip. The designer-set pointers may be null,
 * and the step that needs a missing one is left out.
 */
#include "game/frame/UIManager.h"

#include <string>

#include "game/frame/NumberText.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/upgrades/UIXPAnimation.h"
#include "game/upgrades/UIXPManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"
#include "platform/ui/TextLabel.h"

namespace airport {

namespace {

constexpr float kDummyCash = 50.0f;
constexpr const char* kCashIncreaseClip = "CashIncrease_anim";

}  // namespace

void UIManager::Describe(TypeBuilder<UIManager>& t) {
  t.Field<&UIManager::CashResourceData>("CashResourceData");
  t.Field<&UIManager::UIXPManager>("UIXPManager");
  t.Field<&UIManager::m_UIXPAnimation>("m_UIXPAnimation");
  t.Field<&UIManager::_animation>("_animation");
  t.Field<&UIManager::CashCounter_Text>("CashCounter_Text");
  t.Field<&UIManager::TimeScaleMultipliers>("TimeScaleMultipliers");
  t.Field<&UIManager::Multiplier_Text>("Multiplier_Text");
  t.Field<&UIManager::index>("index");
  t.Operation<&UIManager::ChangeTimeScale>("ChangeTimeScale");
  t.Operation<&UIManager::SpawnDummyCash>("SpawnDummyCash");
  t.Check(&UIManager::CheckData);
}

// Returns the first problem found, or an empty string when the data is in order. A negative index
// is refused because ChangeTimeScale casts it to an unsigned subscript; one that is too large is
// not, since ChangeTimeScale resets it to 0.
std::string UIManager::CheckData(const UIManager& ui) {
  for (const float multiplier : ui.TimeScaleMultipliers)
    if (std::string problem = CheckRange("TimeScaleMultipliers", multiplier, designer_limits::kSlowestGameSpeed,
                                         designer_limits::kFastestGameSpeed);
        !problem.empty())
      return problem;
  return ui.index >= 0 ? "" : "index: must not be negative";
}

UIManager& UIManager::Instance(World& world) {
  if (auto* shared = world.Shared<UIManager>()) return *shared;
  Node& node = world.CreateNode("UIManager");
  auto& bare = node.AddComponent<UIManager>();
  world.Spawn(node);
  return bare;
}

void UIManager::OnCreate() {
  GetWorld().SetShared<UIManager>(this);
  // Shows the current amount directly, without the clip, as changes made before the connection
  // below raise no call here.
  UpdateCashText();
  if (CashResourceData) cashChanged_ = CashResourceData->ValueChangeEvent.Connect<&UIManager::OnCashChanged>(this);
}

void UIManager::OnDestroyed() {
  // The counter outlives the scene: leave it now, not when the memory goes.
  cashChanged_.Disconnect();
  // Another display may have registered since; its entry is then kept.
  if (GetWorld().Shared<UIManager>() == this) GetWorld().SetShared<UIManager>(nullptr);
}

void UIManager::OnCashChanged() {
  UpdateCashText();
  if (_animation) _animation->Play(kCashIncreaseClip);
}

void UIManager::UpdateCashText() {
  if (CashResourceData && CashCounter_Text) CashResourceData->UpdateText(*CashCounter_Text);
}

void UIManager::ChangeTimeScale() {
  // With the multipliers {1, 2} the presses give 1, 2, no change, then 1 again. An empty list ends
  // here on each press, so the subscript below is not reached.
  if (index >= static_cast<int>(TimeScaleMultipliers.size())) {
    index = 0;
    return;
  }
  const float multiplier = TimeScaleMultipliers[static_cast<std::size_t>(index)];
  ++index;
  World& world = GetWorld();
  // Back to normal speed first, so that multipliers do not build up: 3 after 2 gives 3, not 6.
  world.SetTimeScale(1.0f);
  world.SetTimeScale(world.TimeScale() * multiplier);
  if (Multiplier_Text) Multiplier_Text->SetText("  x " + PlainNumber(world.TimeScale()));
}

void UIManager::SpawnDummyCash() {
  // Goes through IncreaseValue, so the added 50 is saved and announced like other income.
  if (CashResourceData) CashResourceData->IncreaseValue(kDummyCash);
}

}  // namespace airport
