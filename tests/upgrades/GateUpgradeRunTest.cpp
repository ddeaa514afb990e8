// The gate upgrade in a headless run of the game, as a designer drives it: --call on the scene's
// buttons, --watch on the level and the panel, the choice kept in the save folder for the next run.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AirportMain.h"
#include "app/ComponentTypes.h"
#include "platform/core/DebugLog.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"
#include "tests/upgrades/SceneFragment.h"

namespace airport::testing {
namespace {

using Json = nlohmann::json;

const std::string kHud = "Airport/Game/Hud/";
// A watch is a node path, then "#Component.field" for a component's field or ".active" for the
// node itself. The same string serves as the option and as the key into the watched map, so the
// two can't drift apart.
const std::string kLevel = "Airport/Gate1/Upgrade#RoomUpgradeManager._level";
const std::string kPanelShown = "Airport/Game/Hud/Gate1Upgrade/Panel.active";
const std::string kSkin = "Airport/Gate1#Room._currentSkin";

// Each test has its own temporary folder, so its first run finds no progress. Later runs in the
// same test share the save folder, and that is how a choice carries over.
class GateUpgradeRun : public ::testing::Test {
protected:
  GateUpgradeRun() {
    scene = (temp.Path() / "gate-upgrade.json").string();
    WriteFileBytes(scene, JoinedScene(AIRPORT_UPGRADE_FIXTURES "/gate-upgrade-base.json",
                                      AIRPORT_FRAGMENTS "/gate-upgrade.json"));
  }

  // The program's run with these options after the scene's and the save folder's; its --watch
  // lines by watch.
  int Run(std::vector<std::string> options) {
    options.insert(options.begin(), {"airport", "--headless", "--scene", scene, "--save-dir", save.string()});
    // The pointers refer to the strings inside options, so they are collected after the insert and
    // options must stay unchanged until RunAirport returns.
    std::vector<const char*> argv;
    for (const std::string& o : options) argv.push_back(o.c_str());
    ::testing::internal::CaptureStdout();
    const int exitCode = RunAirport(static_cast<int>(argv.size()), argv.data(), &RegisterComponentTypes);
    std::istringstream out(::testing::internal::GetCapturedStdout());
    // Values of an earlier run would otherwise stand in front of this run's.
    watched.clear();
    for (std::string line; std::getline(out, line);) {
      // Each output line has to be JSON, or parse throws and the test fails; lines without a
      // "watch" entry are passed over.
      const Json json = Json::parse(line);
      if (json.contains("watch")) watched[json["watch"]].push_back(json["value"]);
    }
    return exitCode;
  }
  // Reads the progress file afresh from disk, so it sees what the run really saved. A key that was
  // never stored reads as -1.
  int StoredInt(const std::string& key) const {
    DebugLog quiet;
    return Store::OpenFile(DataFolder(save).ProgressFile(), quiet).GetInt(key, -1);
  }

  // Must stay declared above save, whose initializer calls temp.Path().
  TempDir temp;
  std::string scene;
  std::filesystem::path save = temp.Path() / "save";
  std::map<std::string, std::vector<Json>> watched;
};

TEST_F(GateUpgradeRun, TheButtonsTakeTheChoiceThroughCallsAndTheNextRunShowsIt) {
  // The panel shows 0.5 s after the upgrade button, so a press at 1 s leaves it open for the
  // preview at 2 s. The take at 3.5 s leaves another 3.5 s for the five stars to land.
  ASSERT_EQ(Run({"--seconds", "7", "--call", kHud + "UpgradeGate1Button#Button.Click", "--at", "1",
                 "--call", kHud + "Gate1Upgrade/Panel/ChoiceB/Preview#Button.Click", "--at", "2",
                 "--call", kHud + "Gate1Upgrade/Panel/ChoiceA/Preview#Button.Click", "--at", "2.5",
                 "--call", kHud + "Gate1Upgrade/Panel/ChoiceB/Preview#Button.Click", "--at", "3",
                 "--call", kHud + "Gate1Upgrade/Panel/ChoiceB/Take#Button.Click", "--at", "3.5",
                 "--watch", kLevel, "--watch", kPanelShown, "--watch", kSkin, "--watch", "Assets/Stars#XPResourceData._value"}),
            0);
  EXPECT_EQ(watched[kLevel], (std::vector<Json>{0, 1}));
  EXPECT_EQ(watched[kPanelShown], (std::vector<Json>{false, true, false}));
  // The skin goes straight from Base to Garden: the three previews in between leave _currentSkin
  // alone.
  EXPECT_EQ(watched[kSkin], (std::vector<Json>{"Airport/Gate1/Upgrade/Level0/Base#SkinManager",
                                               "Airport/Gate1/Upgrade/Level1/Garden#SkinManager"}));
  EXPECT_EQ(watched["Assets/Stars#XPResourceData._value"], (std::vector<Json>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(StoredInt("RoomLevel_Gate1"), 1);
  EXPECT_EQ(StoredInt("Skin_Gate1Garden"), 1);
  EXPECT_EQ(StoredInt("Skin_Gate1Lounge"), -1);
  EXPECT_EQ(StoredInt("XPResource_Main"), 5);

  // No calls this time, so what is watched comes from the save folder alone. A single value for
  // the level means it was already 1 when first reported.
  ASSERT_EQ(Run({"--seconds", "1", "--watch", kLevel, "--watch", kSkin, "--watch", kPanelShown}), 0);
  EXPECT_EQ(watched[kLevel], (std::vector<Json>{1}));
  // Just the last value is compared, so the room may report another skin while it starts.
  EXPECT_EQ(watched[kSkin].back(), "Airport/Gate1/Upgrade/Level1/Garden#SkinManager");
  EXPECT_EQ(watched[kPanelShown], (std::vector<Json>{false}));
}

}  // namespace
}  // namespace airport::testing
