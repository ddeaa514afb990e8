// Star levels as a scene file has them: the display finds the panel and the flying stars, an award
// through it raises the level, and designer data that cannot work is refused in one line.
#include <functional>

#include "game/frame/FrameTypes.h"
#include "game/frame/UIManager.h"
#include "game/upgrades/UIXPAnimation.h"
#include "game/upgrades/UIXPManager.h"
#include "game/upgrades/UpgradeTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/AllocationCounter.h"
#include "tests/upgrades/StarsFixture.h"

namespace airport::testing {
namespace {

// The panel and the flying stars both point at the one counter on Assets/Stars, so what a landing
// star adds is what the panel shows. A reference is a node path, with # and a component type where
// a component is wanted. The refusal cases below find their text in here character for character,
// so a change of spacing or values must be made in both places.
const char* const kScene = R"({
  "nodes": [
    {"name": "Assets", "children": [{"name": "Stars", "components": [{"type": "XPResourceData", "fields": {"_valueKeyStr": "Main"}}]}]},
    {
      "name": "Hud",
      "components": [
        {"type": "PlayerPrefsManager"},
        {"type": "UIManager", "fields": {"UIXPManager": "Hud/StarPanel#UIXPManager", "m_UIXPAnimation": "Hud#UIXPAnimation"}},
        {
          "type": "UIXPAnimation",
          "fields": {
            "m_XPResourceData": "Assets/Stars#XPResourceData",
            "_animationCurve": [{"time": 0, "value": 0, "in": 1, "out": 1}, {"time": 1, "value": 1, "in": 1, "out": 1}],
            "starTemplate": "Star",
            "starSpawnPoint": "Hud/StarSpawn",
            "starCollectPoint": "Hud/StarPanel"
          }
        }
      ],
      "children": [
        {"name": "StarSpawn", "position": [0, 1, 6]},
        {
          "name": "StarPanel",
          "position": [-1, 2, 6],
          "components": [
            {
              "type": "UIXPManager",
              "fields": {
                "xpResourceData": "Assets/Stars#XPResourceData",
                "_animationCurve": [{"time": 0, "value": 0, "in": 1, "out": 1}, {"time": 1, "value": 1, "in": 1, "out": 1}],
                "progressBar_img": "Hud/StarPanel/Bar#FillImage",
                "CurrentXP_Text": "Hud/StarPanel/Total#TextLabel",
                "MaxXP_Text": "Hud/StarPanel/Threshold#TextLabel",
                "Level_Text": "Hud/StarPanel/Level#TextLabel",
                "Max_Text": "Hud/StarPanel/Max#TextLabel",
                "MaxLevelList": [5, 12, 25, 45, 70, 100],
                "LevelList": [1, 2, 3, 4, 5, 6, 7]
              }
            }
          ],
          "children": [
            {"name": "Total", "components": [{"type": "TextLabel"}]},
            {"name": "Threshold", "components": [{"type": "TextLabel"}]},
            {"name": "Level", "components": [{"type": "TextLabel"}]},
            {"name": "Max", "components": [{"type": "TextLabel"}]},
            {"name": "Bar", "components": [{"type": "FillImage", "fields": {"fillAmount": 0}}]}
          ]
        }
      ]
    }
  ],
  "templates": [{"name": "Star", "components": [{"type": "Image", "fields": {"sprite": "circle"}}]}]
})";

class StarsSceneTest : public StarsTest {
protected:
  // The scene names its components by type, so the types must be in the registry before the first
  // Load.
  StarsSceneTest() {
    RegisterUiTypes(registry);
    RegisterFrameTypes(registry);
    RegisterUpgradeTypes(registry);
  }
  // The scene with one piece of text replaced: empty, or the loader's refusal.
  std::string Load(const std::string& from = "", const std::string& to = "") {
    std::string text = kScene;
    // An empty text to find means the scene as it stands; find would match it at position 0 and
    // put the replacement in front of the JSON.
    if (!from.empty()) {
      const std::size_t at = text.find(from);
      // Handed back as if it were a refusal, so a case whose text has gone out of step with the
      // scene fails its comparison instead of testing the unchanged scene.
      if (at == std::string::npos) return "the test's scene has no " + from;
      // Replaces the first match only, so the text to find should occur once in the scene.
      text.replace(at, from.size(), to);
    }
    // The name is only a label for messages: the scene comes from the string, and each expected
    // refusal begins with it.
    const SceneLoadResult loaded = LoadScene(*world, registry, text, "stars.json");
    if (loaded.error.empty()) SpawnScene(*world, loaded.scene);
    return loaded.error;
  }
  // Only for use after a Load that succeeded: the node and its label are used without a check.
  std::string Shown(const char* label) const {
    return world->FindByPath(std::string("Hud/StarPanel/") + label)->GetComponent<TextLabel>()->Text();
  }

  ComponentRegistry registry;
};

TEST_F(StarsSceneTest, AnAwardThroughTheDisplayRaisesTheLevelStarByStar) {
  ASSERT_EQ(Load(), "");
  Frames(1);
  UIManager& display = UIManager::Instance(*world);
  ASSERT_NE(display.UIXPManager, nullptr);
  ASSERT_NE(display.m_UIXPAnimation, nullptr);
  EXPECT_EQ(Shown("Level"), "1");
  EXPECT_EQ(Shown("Threshold"), "/5");

  UIXPAnimation& stars = *display.m_UIXPAnimation;
  // The award is a routine that plays out over the frames that follow, so the totals are read only
  // after these have run.
  stars.StartRoutine(stars.AddValueAnimation(5));
  // 180 frames of 1/60 s are 3 s, time for all five stars to appear, fly and land.
  Frames(180);
  EXPECT_EQ(Shown("Total"), "5");
  // A total of 5 reaches the first threshold, so the panel moves on to the second entries of its
  // lists: threshold 12 and level 2.
  EXPECT_EQ(Shown("Threshold"), "/12");
  EXPECT_EQ(Shown("Level"), "2");
  // The default of -1 tells a total that was never saved from a saved one. The key ends in the
  // counter's _valueKeyStr.
  EXPECT_EQ(store.GetInt("XPResource_Main", -1), 5);
  // The bar shows the whole total over the next threshold, 5 of 12; counted from the last
  // threshold it would be empty here.
  EXPECT_FLOAT_EQ(world->FindByPath("Hud/StarPanel/Bar")->GetComponent<FillImage>()->FillAmount(), 5.0f / 12.0f);
}

// A star on its way and the bar filling cost no allocation; only a new star, a new flight and an
// arrival's texts do.
TEST_F(StarsSceneTest, FramesOfAFlyingStarAndAFillingBarAllocateNothing) {
  ASSERT_EQ(Load(), "");
  Frames(1);
  UIXPAnimation& stars = *UIManager::Instance(*world).m_UIXPAnimation;
  stars.StartRoutine(stars.AddValueAnimation(1));
  // No frame has run since the routine started, so its first star is already there, as the newest
  // root.
  const Node& star = *world->Roots().back();
  ASSERT_EQ(star.Name(), "Star");
  const glm::vec3 popped = star.Position();
  while (star.Position() == popped) Frames(1);  // its flight's first step
  // Adds to the counter directly, without a star, so the bar fills while the star is still flying.
  // It comes before the count is taken because the texts it changes may allocate.
  world->FindByPath("Assets/Stars")->GetComponent<XPResourceData>()->AddValue(1);  // and the bar fills anew
  const long before = AllocationCount();
  // 30 frames are 0.5 s, so the star cannot land, and change the texts, within the measured
  // stretch.
  Frames(30);  // a flight lasts at least 0.6 s
  EXPECT_EQ(AllocationCount() - before, 0);
  // This and the next check show that the star and the bar were really moving; idle frames would
  // pass the count without proving anything.
  EXPECT_NE(star.Position(), popped);
  EXPECT_TRUE(UIManager::Instance(*world).UIXPManager->HasRoutines()) << "the bar still fills";
}

// One edit of the scene and the complete message it must bring. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct RefusalCase {
  const char* name;
  std::string from, to;
  const char* message;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refused : public StarsSceneTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refused, NamesTheFileTheNodeTheComponentAndTheField) {
  EXPECT_EQ(Load(GetParam().from, GetParam().to), GetParam().message);
  // Load spawns nothing after an error, so a root found here would have been left in the world by
  // the loader itself.
  EXPECT_TRUE(world->Roots().empty()) << "a refused scene starts nothing";
}

// Each case breaks one thing, and the message names the node that holds the component:
// Hud/StarPanel for the panel, Hud for the flying stars. Equal neighbours count as not increasing,
// as in 12 after 12.
const RefusalCase kRefusals[] = {
    {"NoThresholds", "[5, 12, 25, 45, 70, 100]", "[]",
     "stars.json: Hud/StarPanel: UIXPManager.MaxLevelList: needs at least one star threshold"},
    {"ThresholdsNotIncreasing", "[5, 12, 25, 45, 70, 100]", "[5, 12, 12, 45]",
     "stars.json: Hud/StarPanel: UIXPManager.MaxLevelList: the star thresholds must increase, found 12 after 12"},
    {"FewerLevelsThanThresholds", "[1, 2, 3, 4, 5, 6, 7]", "[1, 2, 3, 4, 5]",
     "stars.json: Hud/StarPanel: UIXPManager.LevelList: needs a level number for each of the 6 star thresholds, "
     "found 5"},
    {"NoStarCounterForThePanel", R"("xpResourceData": "Assets/Stars#XPResourceData")", R"("xpResourceData": null)",
     "stars.json: Hud/StarPanel: UIXPManager.xpResourceData: the star counter must be set"},
    {"NoBar", R"("progressBar_img": "Hud/StarPanel/Bar#FillImage")", R"("progressBar_img": null)",
     "stars.json: Hud/StarPanel: UIXPManager.progressBar_img: the level bar must be set"},
    {"NoTotalLabel", R"("CurrentXP_Text": "Hud/StarPanel/Total#TextLabel")", R"("CurrentXP_Text": null)",
     "stars.json: Hud/StarPanel: UIXPManager.CurrentXP_Text: the label of the star total must be set"},
    {"NoThresholdLabel", R"("MaxXP_Text": "Hud/StarPanel/Threshold#TextLabel")", R"("MaxXP_Text": null)",
     "stars.json: Hud/StarPanel: UIXPManager.MaxXP_Text: the label of the threshold must be set"},
    {"NoLevelLabel", R"("Level_Text": "Hud/StarPanel/Level#TextLabel")", R"("Level_Text": null)",
     "stars.json: Hud/StarPanel: UIXPManager.Level_Text: the label of the level must be set"},
    {"NoMaxLabel", R"("Max_Text": "Hud/StarPanel/Max#TextLabel")", R"("Max_Text": null)",
     "stars.json: Hud/StarPanel: UIXPManager.Max_Text: the label of the maximum level must be set"},
    {"NoStarCounterForTheStars", R"("m_XPResourceData": "Assets/Stars#XPResourceData")", R"("m_XPResourceData": null)",
     "stars.json: Hud: UIXPAnimation.m_XPResourceData: the star counter must be set"},
    {"NoStarTemplate", R"("starTemplate": "Star")", R"("starTemplate": null)",
     "stars.json: Hud: UIXPAnimation.starTemplate: the flying star must be set"},
    {"NoSpawnPoint", R"("starSpawnPoint": "Hud/StarSpawn")", R"("starSpawnPoint": null)",
     "stars.json: Hud: UIXPAnimation.starSpawnPoint: where stars appear must be set"},
    {"NoCollectPoint", R"("starCollectPoint": "Hud/StarPanel")", R"("starCollectPoint": null)",
     "stars.json: Hud: UIXPAnimation.starCollectPoint: the star counter's place must be set"},
};
INSTANTIATE_TEST_SUITE_P(StarsScene, Refused, ::testing::ValuesIn(kRefusals),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace airport::testing
