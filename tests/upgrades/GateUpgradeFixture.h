#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "game/cleaning/Cleanable.h"
#include "game/frame/XPResourceData.h"
#include "game/gates/Room.h"
#include "game/upgrades/RoomSkinManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "tests/support/GameAssets.h"
#include "tests/upgrades/SceneFragment.h"

namespace airport::testing {

// Frames of 1/32 s, so that the panel's 0.5 s and 0.1 s fall on whole frames.
inline constexpr float kUpgradeFrame = 1.0f / 32.0f;

inline const std::string kPanel = "Airport/Game/Hud/Gate1Upgrade/Panel";
inline const std::string kUpgradeButton = "Airport/Game/Hud/UpgradeGate1Button";
inline const std::string kPreviewA = kPanel + "/ChoiceA/Preview", kPreviewB = kPanel + "/ChoiceB/Preview";
inline const std::string kTakeA = kPanel + "/ChoiceA/Take", kTakeB = kPanel + "/ChoiceB/Take";

// The small scene of tests/upgrades/fixtures (gate 1's room, the display with its flying stars, the
// cameras) with the gate upgrade fragment joined in, run on a progress store that outlives each run.
class GateUpgradeTest : public ::testing::Test {
protected:
  GateUpgradeTest() { RegisterComponentTypes(registry); }

  static const std::string& SceneText() {
    static const std::string text =
        JoinedScene(AIRPORT_UPGRADE_FIXTURES "/gate-upgrade-base.json", AIRPORT_FRAGMENTS "/gate-upgrade.json");
    return text;
  }

  // A new run on the same store: the scene with one piece of text replaced, loaded, not yet
  // framed. Empty, or the loader's refusal.
  std::string Load(std::uint32_t seed = 1, const std::string& from = "", const std::string& to = "") {
    world.reset();
    world = std::make_unique<World>(WorldSettings{.seed = seed});
    world->SetShared<Store>(&store);
    world->SetShared<AnalyticsSink>(&analytics);
    world->Log().Attach(log);
    std::string text = SceneText();
    if (!from.empty()) {
      const std::size_t at = text.find(from);
      if (at == std::string::npos) return "the test's scene has no " + from;
      text.replace(at, from.size(), to);
    }
    return LoadWithAssets(*world, registry, text, "gate-upgrade.json");
  }
  // A new run that has had its first frame.
  void Start(std::uint32_t seed = 1) {
    ASSERT_EQ(Load(seed), "");
    Frames(1);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->RunFrame(kUpgradeFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kUpgradeFrame + 0.5f)); }

  Node& At(const std::string& path) const {
    Node* node = world->FindByPath(path);
    if (!node) throw std::runtime_error("no node " + path);
    return *node;
  }
  template <typename T>
  T& Get(const std::string& path) const {
    T* component = At(path).GetComponent<T>();
    if (!component) throw std::runtime_error(path + " has no " + T::kTypeName);
    return *component;
  }
  // What a --call of the button's Click does, and what a mouse press on it ends in.
  void Press(const std::string& button) { Get<Button>(button).Click(); }

  Room& GateRoom() const { return Get<Room>("Airport/Gate1"); }
  RoomUpgradeManager& Upgrade() const { return Get<RoomUpgradeManager>("Airport/Gate1/Upgrade"); }
  RoomSkinManager& Pair(int level) const {
    return Get<RoomSkinManager>("Airport/Gate1/Upgrade/Level" + std::to_string(level));
  }
  SkinManager& Skin(int level, const std::string& name) const {
    return Get<SkinManager>("Airport/Gate1/Upgrade/Level" + std::to_string(level) + "/" + name);
  }
  bool Shown(const std::string& path) const { return At(path).ActiveInHierarchy(); }
  std::string Text(const std::string& path) const { return Get<TextLabel>(path).Text(); }
  int Stars() const { return Get<XPResourceData>("Assets/Stars").Value(); }
  static bool AnyDirty(const SkinManager& skin) { return !skin.IsSkinClean(); }
  std::vector<std::string> Sent() const {
    std::vector<std::string> names;
    for (const auto& e : analytics.events) names.push_back(e.name);
    return names;
  }

  ComponentRegistry registry;
  Store store;
  RecordingAnalytics analytics;
  RecordingLogSink log;
  std::unique_ptr<World> world;
};

}  // namespace airport::testing
