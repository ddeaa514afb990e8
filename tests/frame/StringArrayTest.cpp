/*
 * Pins down how a list of strings is packed into one stored string, and what happens when it
 * cannot be packed or read. A Base64 header holds the byte 3 and one length byte per entry; a bar
 * follows, then the entries with nothing between them. Some tests write through the wrapper and
 * look at the raw text, others plant raw text and read it through the wrapper. A refused write
 * must leave the old list in place, and unreadable text must give an empty list, each with one log
 * line.
 */
#include <gtest/gtest.h>

#include "game/frame/PlayerPrefsManager.h"
#include "platform/core/DebugLog.h"
#include "platform/store/Store.h"
#include "tests/frame/PrefsFixture.h"

namespace airport {
namespace {

const std::string kSmile = "\xf0\x9f\x98\x80";  // outside the BMP: two UTF-16 units
const std::string kEAcute = "\xc3\xa9";         // one unit, two bytes

// Works on whole strings because kEAcute and kSmile are several bytes each, which the fill
// constructor of std::string, repeating a single char, cannot do.
std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

using StringArrayTest = PrefsTest;

struct StoredFormCase {
  const char* name;
  std::vector<std::string> entries;
  std::string stored;
};

class StringArrayStoredForm : public StringArrayTest,
                              public ::testing::WithParamInterface<StoredFormCase> {};

TEST_P(StringArrayStoredForm, IsTheBase64HeaderABarAndTheEntries) {
  const StoredFormCase& c = GetParam();
  ASSERT_TRUE(prefs.SetStringArray("UniqueProgressions", c.entries));
  EXPECT_EQ(store.GetString("UniqueProgressions", "<missing>"), c.stored);
  EXPECT_EQ(prefs.GetStringArray("UniqueProgressions"), c.entries);
  EXPECT_TRUE(sink.lines.empty());
}

// In LengthsInUtf16Units the header bytes are 3 1 2 1, though the entries take 2, 4 and 1 bytes in
// UTF-8. BarInsideAnEntry can be read back because Base64 has no bar in its alphabet: the first
// bar ends the header, and later ones belong to the entries.
INSTANTIATE_TEST_SUITE_P(
    , StringArrayStoredForm,
    ::testing::Values(
        StoredFormCase{"Empty", {}, "Aw==|"},                            // bytes 3
        StoredFormCase{"TwoEntries", {"ab", "c"}, "AwIB|abc"},           // bytes 3 2 1
        StoredFormCase{"EmptyEntry", {"", "x"}, "AwAB|x"},               // bytes 3 0 1
        StoredFormCase{"OneEntry", {"Progression:gate1"}, "AxE=|Progression:gate1"},  // 3 17
        StoredFormCase{"LengthsInUtf16Units", {kEAcute, kSmile, "a"}, "AwECAQ==|" + kEAcute + kSmile + "a"},
        StoredFormCase{"BarInsideAnEntry", {"a|b", "|"}, "AwMB|a|b|"}),
    [](const auto& test) { return std::string(test.param.name); });

struct LengthCase {
  const char* name;
  std::string entry;
  bool accepted;
};

class StringArrayLength : public StringArrayTest, public ::testing::WithParamInterface<LengthCase> {};

// 255 is the largest length that one header byte can hold.
TEST_P(StringArrayLength, AnEntryOfMoreThan255UnitsRefusesTheList) {
  const LengthCase& c = GetParam();
  // An older list is in place first, so that a refused write can be told from one that cleared or
  // partly replaced the key.
  ASSERT_TRUE(prefs.SetStringArray("List", std::vector<std::string>{"old"}));

  // The valid entry in front shows that one entry too long refuses the whole list and is not
  // merely skipped.
  const std::vector<std::string> entries = {"first", c.entry};
  EXPECT_EQ(prefs.SetStringArray("List", entries), c.accepted);

  if (c.accepted) {
    EXPECT_EQ(prefs.GetStringArray("List"), entries);
    EXPECT_TRUE(sink.lines.empty());
  } else {
    EXPECT_EQ(prefs.GetStringArray("List"), std::vector<std::string>{"old"});
    EXPECT_EQ(sink.lines, std::vector<std::string>{
                              "strings cannot be longer than 255 characters when setting List"});
  }
}

// Units count, not bytes or characters: TwoByte255 is 510 bytes and passes, while Pairs256 is just
// 128 characters and fails. Pairs254AndOne reaches the limit exactly with 127 * 2 + 1 = 255.
INSTANTIATE_TEST_SUITE_P(
    , StringArrayLength,
    ::testing::Values(LengthCase{"Ascii255", std::string(255, 'a'), true},
                      LengthCase{"Ascii256", std::string(256, 'a'), false},
                      LengthCase{"TwoByte255", Repeat(kEAcute, 255), true},
                      LengthCase{"TwoByte256", Repeat(kEAcute, 256), false},
                      LengthCase{"Pairs254AndOne", Repeat(kSmile, 127) + "a", true},
                      LengthCase{"Pairs256", Repeat(kSmile, 128), false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StringArrayTest, ANullEntryRefusesTheList) {
  ASSERT_TRUE(prefs.SetStringArray("List", std::vector<std::string>{"old"}));

  // An absent entry is not stored as an empty string, which would be a valid entry of length 0.
  const std::vector<std::optional<std::string>> entries = {"a", std::nullopt};
  EXPECT_FALSE(prefs.SetStringArray("List", entries));

  EXPECT_EQ(prefs.GetStringArray("List"), std::vector<std::string>{"old"});
  EXPECT_EQ(sink.lines, std::vector<std::string>{
                            "Can't save null entries in the string array when setting List"});
}

TEST_F(StringArrayTest, EntriesGivenAsOptionalsAreStoredAlike) {
  const std::vector<std::optional<std::string>> entries = {"ab", "c"};
  ASSERT_TRUE(prefs.SetStringArray("List", entries));
  // The same text as the TwoEntries row gives for plain strings.
  EXPECT_EQ(store.GetString("List", ""), "AwIB|abc");
}

// A missing key is no error: the caller's default comes back, or an empty list without one, and
// nothing is logged.
TEST_F(StringArrayTest, AMissingKeyReadsAsTheDefault) {
  const std::vector<std::string> fallback = {"d1", "d2"};
  EXPECT_EQ(prefs.GetStringArray("List", fallback), fallback);
  EXPECT_TRUE(prefs.GetStringArray("List").empty());
  EXPECT_TRUE(sink.lines.empty());
}

struct UnreadableCase {
  const char* name;
  std::string stored;
  std::string message;
};

const std::string kCorrupt = "Corrupt preference file for List";

class StringArrayUnreadable : public StringArrayTest,
                              public ::testing::WithParamInterface<UnreadableCase> {};

// The default passed here must not come back: it stands in for a missing key, not for text that is
// present but unreadable.
TEST_P(StringArrayUnreadable, ReadsAsEmptyWithOneMessage) {
  store.SetString("List", GetParam().stored);
  EXPECT_TRUE(prefs.GetStringArray("List", std::vector<std::string>{"default"}).empty());
  EXPECT_EQ(sink.lines, std::vector<std::string>{GetParam().message});
}

// AwIC decodes to 3 2 2 and asks for four units where "abc" has three. AwE= gives a length of 1,
// which would split the two units of kSmile. AgIB decodes to 2 2 1, sound except for its first
// byte, and so gets a message of its own. In BarBeforeIndexFour the bar is at index 3, while the
// shortest header, "Aw==", takes four characters.
INSTANTIATE_TEST_SUITE_P(
    , StringArrayUnreadable,
    ::testing::Values(UnreadableCase{"NoBar", "AwIBabc", kCorrupt},
                      UnreadableCase{"Empty", "", kCorrupt},
                      UnreadableCase{"BarBeforeIndexFour", "Aw=|abc", kCorrupt},
                      UnreadableCase{"BarFirst", "|AwIB|abc", kCorrupt},
                      UnreadableCase{"InvalidBase64Character", "Aw*=|abc", kCorrupt},
                      UnreadableCase{"InvalidBase64Padding", "A===|abc", kCorrupt},
                      UnreadableCase{"InvalidBase64Length", "AwIBA|abc", kCorrupt},
                      UnreadableCase{"OtherTypeTag", "AgIB|abc", "List is not a string array"},
                      UnreadableCase{"EntryPastTheEnd", "AwIC|abc", kCorrupt},
                      UnreadableCase{"LengthEndsInsideAPair", "AwE=|" + kSmile, kCorrupt}),
    [](const auto& test) { return std::string(test.param.name); });

// A number under the key counts as damaged text and not as a missing key, so it is logged.
TEST_F(StringArrayTest, AKeyHoldingANumberIsCorrupt) {
  store.SetInt("List", 3);
  EXPECT_TRUE(prefs.GetStringArray("List").empty());
  EXPECT_EQ(sink.lines, std::vector<std::string>{kCorrupt});
}

}  // namespace
}  // namespace airport
