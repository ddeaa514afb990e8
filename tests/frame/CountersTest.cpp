/*
 * Checks the cash and star counters against the store they load from and save to. Spawning their
 * node triggers the load; after that each change both saves and raises events, and Listener reads
 * the store inside the callbacks to show which came first. Most tests use a store without a file,
 * while one reopens a file to imitate a restart. The rest cover the shared PlayerPrefsManager and
 * the short text form of cash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/PlayerPrefsManager.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/XPResourceData.h"
#include "platform/core/DebugLog.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/ui/TextLabel.h"
#include "tests/store/TempDir.h"

namespace airport {
namespace {

// The counters are data assets on a node of their own; they load when it is spawned.
class CountersTest : public ::testing::Test {
protected:
  // The keys must be set before Load, since spawning the node reads the store under them.
  CountersTest() {
    world.SetShared<Store>(&store);
    cash->_cashKey = "Main";
    cash->_value = 999.0f;  // the designed value, always replaced at load
    stars->_valueKeyStr = "Stars";
    stars->_value = 99;
  }
  void Load() { world.Spawn(assets); }

  // The order of these members matters. Each initializer uses the ones above it, and since members
  // are destroyed in reverse, the store outlives the world that points to it.
  Store store;
  World world;
  Node& assets = world.CreateNode("Assets");
  ResourceDataScriptable* cash = &assets.AddComponent<ResourceDataScriptable>();
  XPResourceData* stars = &assets.AddComponent<XPResourceData>();
};

// Notes what the counters announce, with what the store holds at that moment.
struct Listener {
  const Store* store = nullptr;
  const ResourceDataScriptable* cash = nullptr;
  const XPResourceData* stars = nullptr;
  std::vector<std::string> heard{};

  // The fallback of -1 marks a key that is not stored yet, which keeps it apart from a stored 0.
  void OnCash() {
    heard.push_back("cash " + std::to_string(cash->Value()) + " stored " +
                    std::to_string(store->GetFloat("Cash_Main", -1.0f)));
  }
  void OnStars() {
    heard.push_back("stars " + std::to_string(stars->Value()) + " stored " +
                    std::to_string(store->GetInt("XPResource_Stars", -1)));
  }
  void OnStarsAdded(std::int32_t amount) {
    heard.push_back("added " + std::to_string(amount) + " stored " +
                    std::to_string(store->GetInt("XPResource_Stars", -1)));
  }
};

TEST_F(CountersTest, FirstRunLoadsTheDefaultsAndWritesThemBack) {
  Listener listener{.store = &store, .cash = cash, .stars = stars};
  // Subscribed before Load, because loading itself raises the change events.
  cash->ValueChangeEvent.Subscribe<&Listener::OnCash>(&listener);
  stars->ValueChangeEvent.Subscribe<&Listener::OnStars>(&listener);

  Load();

  EXPECT_EQ(cash->Value(), 50.0f);
  EXPECT_EQ(stars->Value(), 0);
  EXPECT_EQ(store.GetFloat("Cash_Main", -1.0f), 50.0f);
  EXPECT_EQ(store.GetInt("XPResource_Stars", -1), 0);
  // Cash is saved before its event, stars after theirs.
  EXPECT_EQ(listener.heard,
            (std::vector<std::string>{"cash 50.000000 stored 50.000000", "stars 0 stored -1"}));
}

TEST_F(CountersTest, StoredValuesReplaceTheDesignedOnes) {
  store.SetFloat("Cash_Main", 120.5f);
  store.SetInt("XPResource_Stars", 14);
  Load();
  EXPECT_EQ(cash->Value(), 120.5f);
  EXPECT_EQ(stars->Value(), 14);
}

TEST_F(CountersTest, CashIsSavedBeforeEachChangeIsAnnounced) {
  Load();
  Listener listener{.store = &store, .cash = cash};
  cash->ValueChangeEvent.Subscribe<&Listener::OnCash>(&listener);

  // From the default of 50 this gives 80, and the next call takes it to -20.
  cash->IncreaseValue(30.0f);
  cash->DecreaseValue(100.0f);  // no lower bound: the spender checks first

  EXPECT_EQ(listener.heard, (std::vector<std::string>{"cash 80.000000 stored 80.000000",
                                                      "cash -20.000000 stored -20.000000"}));
}

TEST_F(CountersTest, StarsAnnounceTheChangeThenSaveThenAnnounceTheAmount) {
  Load();
  Listener listener{.store = &store, .stars = stars};
  stars->ValueChangeEvent.Subscribe<&Listener::OnStars>(&listener);
  stars->AddValueEvent.Subscribe<&Listener::OnStarsAdded>(&listener);

  // The change event still finds 0 in the store and the amount event finds 3. SetValue then raises
  // only the change event, with the old 3 still stored.
  stars->AddValue(3);
  stars->SetValue(10);

  EXPECT_EQ(listener.heard, (std::vector<std::string>{"stars 3 stored 0", "added 3 stored 3",
                                                      "stars 10 stored 3"}));
  EXPECT_EQ(store.GetInt("XPResource_Stars", -1), 10);
}

TEST(CountersAcrossRuns, CashAndStarsSurviveARestart) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "progress.sqlite";
  DebugLog log;
  for (int run = 0; run < 2; ++run) {
    // Store and world are made anew in each pass and destroyed at its end, so only the file
    // carries values to the second run.
    Store store = Store::OpenFile(file, log);
    World world;
    world.SetShared<Store>(&store);
    Node& assets = world.CreateNode("Assets");
    auto& cash = assets.AddComponent<ResourceDataScriptable>();
    auto& stars = assets.AddComponent<XPResourceData>();
    cash._cashKey = "Main";
    stars._valueKeyStr = "Stars";
    world.Spawn(assets);
    // The second run finds what the first one left: 50 + 15 for cash and 0 + 2 for stars.
    EXPECT_EQ(cash.Value(), run == 0 ? 50.0f : 65.0f);
    EXPECT_EQ(stars.Value(), run == 0 ? 0 : 2);
    cash.IncreaseValue(15.0f);
    stars.AddValue(2);
    ASSERT_TRUE(store.Flush());  // what the world does at the end of a frame
  }
}

TEST(SharedPrefs, SceneInstanceIsTheSharedOneAndABareOneIsMadeWhenNoneIsThere) {
  Store store;
  World world;
  world.SetShared<Store>(&store);
  PlayerPrefsManager& bare = PlayerPrefsManager::Instance(world);
  EXPECT_EQ(&PlayerPrefsManager::Instance(world), &bare);
  bare.SaveCash("Main", 7.0f);
  EXPECT_EQ(store.GetFloat("Cash_Main", 0.0f), 7.0f);  // the world's store

  Node& scene = world.CreateNode("Scene");
  auto& fromScene = scene.AddComponent<PlayerPrefsManager>();
  world.Spawn(scene);
  // Once spawned, the scene's manager takes the place of the bare one made earlier.
  EXPECT_EQ(&PlayerPrefsManager::Instance(world), &fromScene);
  // The value was saved through the other manager. It is found here because it lives in the store,
  // not in the manager.
  EXPECT_EQ(fromScene.LoadCash("Main"), 7.0f);
}

struct TextCase {
  float value;
  const char* shown;
};

// Joins the fixture with the parameter interface, so the test body can use the store and counters
// along with GetParam.
class CashText : public CountersTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CashText, ShowsTheShortForm) {
  // Set before Load, which replaces whatever value the asset holds.
  store.SetFloat("Cash_Main", GetParam().value);
  Load();
  TextLabel label;
  cash->UpdateText(label);
  EXPECT_EQ(label.Text(), GetParam().shown);
}

// From 1000 up, the value is divided by 1000 and rounded to one decimal, and a decimal of zero is
// dropped: 1040 is 1.04 and shows as 1K, 1050 as 1.1K, and 9960 is 9.96 and shows as 10K. K is the
// largest unit, so a million shows as 1000K.
INSTANTIATE_TEST_SUITE_P(, CashText,
                         ::testing::Values(TextCase{0.0f, "0"}, TextCase{50.0f, "50"},
                                           TextCase{999.0f, "999"}, TextCase{999.5f, "999.5"},
                                           TextCase{0.25f, "0.25"}, TextCase{-20.0f, "-20"},
                                           TextCase{1000.0f, "1K"}, TextCase{1040.0f, "1K"},
                                           TextCase{1050.0f, "1.1K"}, TextCase{1500.0f, "1.5K"},
                                           TextCase{2500.0f, "2.5K"}, TextCase{9960.0f, "10K"},
                                           TextCase{12345.0f, "12.3K"},
                                           TextCase{999999.0f, "1000K"},
                                           TextCase{1000000.0f, "1000K"},
                                           TextCase{25000000.0f, "25000K"}));

}  // namespace
}  // namespace airport
