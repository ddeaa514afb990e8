/*
 * Checks that the progress wrapper writes numbers and flags under the expected store keys and
 * reads them back. Two tables pair a save and a load call with a key prefix and the expected
 * result, and the parameterised tests run every row on a fresh store from the fixture. They look
 * through the wrapper and also straight into the store under the full key, so a prefix that is
 * wrong in both save and load still fails. The plain tests at the end cover the default of a bool
 * and identifiers used by two operations.
 */
#include "game/frame/PlayerPrefsManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/DebugLog.h"
#include "platform/store/Store.h"
#include "tests/frame/PrefsFixture.h"

namespace airport {
namespace {


// Number operations: the stored key and kind, the value for a missing key, a round trip.
struct NumberCase {
  const char* name;
  // Goes before the caller's key with nothing added between them: "Cash_" and "Key" give
  // "Cash_Key".
  const char* prefix;
  // Chooses both the number that is saved and the store getter that checks it.
  bool isFloat;
  // Takes a float in every row so that one signature fits the table. The rows of int operations
  // cast it, so the test must hand them a whole number.
  std::function<void(PlayerPrefsManager&, std::string_view, float)> save;
  std::function<float(PlayerPrefsManager&, std::string_view)> load;
  // What load must return for a key never saved. Rows whose loader takes no default pin the
  // wrapper's own: 50 for Cash, 0 for the others.
  float absent;
};

// Operations that take the default as an argument are given 7.
const NumberCase kNumberCases[] = {
    {"HumanMoverSpeed", "Speed_", true,
     [](auto& p, auto k, float v) { p.SaveHumanMoverSpeed(k, v); },
     [](auto& p, auto k) { return p.LoadHumanMoverSpeed(k, 7.0f); }, 7.0f},
    {"CleanerProvider", "CleanerProvider_", true,
     [](auto& p, auto k, float v) { p.SaveCleanerProvider(k, v); },
     [](auto& p, auto k) { return p.LoadCleanerProvider(k, 7.0f); }, 7.0f},
    {"Cash", "Cash_", true, [](auto& p, auto k, float v) { p.SaveCash(k, v); },
     [](auto& p, auto k) { return p.LoadCash(k); }, 50.0f},
    {"Unlocker", "Unlocker_", true, [](auto& p, auto k, float v) { p.SetUnlocker(k, v); },
     [](auto& p, auto k) { return p.GetUnlocker(k, 7.0f); }, 7.0f},
    {"XPUnlocker", "XPUnlocker_", false,
     [](auto& p, auto k, float v) { p.SetXPUnlocker(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.GetXPUnlocker(k, 7)); }, 7.0f},
    {"ThemeUnlocker", "ThemeUnlocker_", false,
     [](auto& p, auto k, float v) { p.SetThemeUnlocker(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.GetThemeUnlocker(k, 7)); }, 7.0f},
    {"UpgradeRoomLevel", "RoomLevel_", false,
     [](auto& p, auto k, float v) { p.SaveUpgradeRoomLevel(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.LoadUpgradedRoomLevel(k)); }, 0.0f},
    {"PlaneLevel", "PlaneLevel_", false,
     [](auto& p, auto k, float v) { p.SavePlaneLevel(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.LoadPlaneLevel(k)); }, 0.0f},
    {"XPResource", "XPResource_", false,
     [](auto& p, auto k, float v) { p.SaveXPResource(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.LoadXPResource(k)); }, 0.0f},
    {"CurrentXP", "CurrentXP_", true, [](auto& p, auto k, float v) { p.SaveCurrentXP(k, v); },
     [](auto& p, auto k) { return p.LoadCurrentXP(k); }, 0.0f},
    {"CurrentMaxXP", "CurrentMaxXP_", false,
     [](auto& p, auto k, float v) { p.SaveCurrentMaxXP(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.LoadCurrentMaxXP(k)); }, 0.0f},
    {"XPLevel", "XPLevel_", false,
     [](auto& p, auto k, float v) { p.SaveXPLevel(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.LoadXPLevel(k)); }, 0.0f},
    {"XPProgress", "XPProgress_", true, [](auto& p, auto k, float v) { p.SaveXPProgress(k, v); },
     [](auto& p, auto k) { return p.LoadXPProgress(k); }, 0.0f},
    {"WCRoomCharge", "WCCharge_", false,
     [](auto& p, auto k, float v) { p.SaveWCRoomCharge(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.LoadWCRoomCharge(k)); }, 0.0f},
    {"WCChargeNeedAmount", "ChargeAmount_", false,
     [](auto& p, auto k, float v) { p.SaveWCChargeNeedAmount(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.LoadWCChargeNeedAmount(k, 7)); }, 7.0f},
    {"Stack", "Stack_", false, [](auto& p, auto k, float v) { p.SaveStack(k, static_cast<int>(v)); },
     [](auto& p, auto k) { return static_cast<float>(p.LoadStack(k, 7)); }, 7.0f},
};

class NumberOperations : public PrefsTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberOperations, MissingKeyReadsAsTheDefaultAndWritesNothing) {
  const NumberCase& op = GetParam();
  EXPECT_EQ(op.load(prefs, "Key"), op.absent);
  // Checked after the load, so a loader that stored its default as a side effect would fail here.
  EXPECT_FALSE(store.HasKey(std::string(op.prefix) + "Key"));
}

TEST_P(NumberOperations, SavesUnderItsPrefixAndKind) {
  const NumberCase& op = GetParam();
  // 12.5 would lose its fraction if the value passed through an int on the way, and it is exact in
  // binary, so EXPECT_EQ needs no tolerance.
  const float value = op.isFloat ? 12.5f : 12.0f;
  op.save(prefs, "Key", value);

  const std::string storedKey = std::string(op.prefix) + "Key";
  // The fallback -1 differs from both saved values, so a key missing under this prefix cannot pass
  // for a match.
  if (op.isFloat)
    EXPECT_EQ(store.GetFloat(storedKey, -1.0f), value);
  else
    EXPECT_EQ(store.GetInt(storedKey, -1), 12);
  EXPECT_EQ(op.load(prefs, "Key"), value);
  // Another key under the same prefix keeps its default. This would fail if the operation ignored
  // the key and stored under the prefix alone.
  EXPECT_EQ(op.load(prefs, "Other"), op.absent);
}

// The suite gets no prefix of its own, so a test is called
// NumberOperations.SavesUnderItsPrefixAndKind/Cash. GoogleTest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, NumberOperations, ::testing::ValuesIn(kNumberCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Bool operations, read back by value or by presence.
struct BoolCase {
  const char* name;
  const char* prefix;
  // True where load asks whether the key exists and not what it holds: a stored 0 then reads as
  // true.
  bool byPresence;
  std::function<void(PlayerPrefsManager&, std::string_view, bool)> save;
  std::function<bool(PlayerPrefsManager&, std::string_view)> load;
};

const BoolCase kBoolCases[] = {
    {"UnlockedRoom", "UnlockerRoom_", false,
     [](auto& p, auto k, bool v) { p.SaveUnlockedRoom(k, v); },
     [](auto& p, auto k) { return p.LoadUnlockedRoom(k); }},
    {"Skin", "Skin_", true, [](auto& p, auto k, bool v) { p.SaveSkin(k, v); },
     [](auto& p, auto k) { return p.LoadSkin(k); }},
    {"PlaneSkin", "Skin_", true, [](auto& p, auto k, bool v) { p.SavePlaneSkin(k, v); },
     [](auto& p, auto k) { return p.LoadPlaneSkin(k); }},
    {"RoomSkinManager", "RoomSkinManager_", false,
     [](auto& p, auto k, bool v) { p.SaveRoomSkinManager(k, v); },
     [](auto& p, auto k) { return p.LoadRoomSkinManager(k); }},
    {"WCRoomAvailable", "WCAvailable_", true,
     [](auto& p, auto k, bool v) { p.SaveWCRoomAvailable(k, v); },
     [](auto& p, auto k) { return p.LoadWCRoomAvailable(k); }},
    // No separator: the flag of the WC room "Left" is "UnlockWCRoomLeft".
    {"UnlockWCRoom", "UnlockWCRoom", false, [](auto& p, auto k, bool v) { p.SaveUnlockWCRoom(k, v); },
     [](auto& p, auto k) { return p.LoadUnlockWCRoom(k); }},
};

class BoolOperations : public PrefsTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(BoolOperations, StoreOneOrZeroUnderTheirPrefix) {
  const BoolCase& op = GetParam();
  const std::string storedKey = std::string(op.prefix) + "Left";
  // Must run before the first save: a missing key is false for both ways of reading, and after a
  // save the rows read by presence stay true.
  EXPECT_FALSE(op.load(prefs, "Left"));

  op.save(prefs, "Left", true);
  EXPECT_EQ(store.GetInt(storedKey, -1), 1);
  EXPECT_TRUE(op.load(prefs, "Left"));

  op.save(prefs, "Left", false);
  EXPECT_EQ(store.GetInt(storedKey, -1), 0);
  EXPECT_EQ(op.load(prefs, "Left"), op.byPresence);  // a stored false still exists
}

TEST_P(BoolOperations, ByValueOnlyAStoredOneIsTrue) {
  const BoolCase& op = GetParam();
  // Written past the wrapper, whose own saves give 0 or 1. The 2 tells a comparison with 1 from a
  // test for non-zero: rows read by value must give false, rows read by presence true.
  store.SetInt(std::string(op.prefix) + "Left", 2);
  EXPECT_EQ(op.load(prefs, "Left"), op.byPresence);
}

INSTANTIATE_TEST_SUITE_P(, BoolOperations, ::testing::ValuesIn(kBoolCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The default is true so that a stored false can be told from no value. A GetBool that fell back
// whenever it read 0 would return true on the last line.
TEST_F(PrefsTest, GetBoolGivesTheDefaultOnlyForAMissingKey) {
  EXPECT_TRUE(prefs.GetBool("Tutorial_Move", true));
  prefs.SetBool("Tutorial_Move", false);
  EXPECT_FALSE(prefs.GetBool("Tutorial_Move", true));
}

// The identifier already begins with "XPUnlocker_" and still gets a prefix from each setter. That
// added prefix is all that keeps 5 and 9 apart, as both calls receive the same identifier. The
// default 20 shows up if either value is lost.
TEST_F(PrefsTest, StarAndThemeUnlockersWithOneIdentifierKeepSeparateValues) {
  prefs.SetXPUnlocker("XPUnlocker_Gate3", 5);
  prefs.SetThemeUnlocker("XPUnlocker_Gate3", 9);
  EXPECT_EQ(prefs.GetXPUnlocker("XPUnlocker_Gate3", 20), 5);
  EXPECT_EQ(prefs.GetThemeUnlocker("XPUnlocker_Gate3", 20), 9);
  EXPECT_EQ(store.GetInt("XPUnlocker_XPUnlocker_Gate3", -1), 5);
  EXPECT_EQ(store.GetInt("ThemeUnlocker_XPUnlocker_Gate3", -1), 9);
}

// Both operations use the prefix "Skin_", so SaveSkin writes "Skin_Gate1Gold" and LoadPlaneSkin
// finds that same key. Changing the prefix of one alone would break the link. The silver key was
// never written and stays false.
TEST_F(PrefsTest, ARoomSkinMarksThePlaneSkinWithTheSameKey) {
  prefs.SaveSkin("Gate1Gold", true);
  EXPECT_TRUE(prefs.LoadPlaneSkin("Gate1Gold"));
  EXPECT_FALSE(prefs.LoadPlaneSkin("Gate1Silver"));
}

}  // namespace
}  // namespace airport
