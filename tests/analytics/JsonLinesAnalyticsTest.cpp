/*
 * Sends events through the analytics writer into a file in a temporary folder, then reads the file
 * back as text and as parsed JSON. The fixture supplies a path whose folder does not exist yet and
 * a log whose lines are recorded, so each test can check both what reached the file and what was
 * reported. Between them the tests cover escaping and number formats, appending to an existing
 * file, and a path that cannot be opened.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/DebugLog.h"
#include "tests/store/TempDir.h"

namespace airport {
namespace {

using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Splits at newlines. The newline that ends the last line adds no empty entry, so the size is the
// number of lines written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
  // The sink is declared before the log and so is destroyed after it; keep that order, as the log
  // is attached to the sink.
  JsonLinesAnalyticsTest() { log.Attach(sink); }

  TempDir dir;
  // Built from dir, which therefore has to be declared first. Nothing creates "new folder" here,
  // so the writer must do it itself.
  std::filesystem::path file = dir.Path() / "new folder" / "analytics.jsonl";
  RecordingLogSink sink;
  DebugLog log;
};

struct EventCase {
  const char* name;
  float value;
};

TEST_F(JsonLinesAnalyticsTest, WritesEachEventAsOneJsonObjectPerLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Names that need escaping, raw UTF-8 that must survive, and an empty one, with values from a
  // plain 1 to a large float and NaN. The split literal in the fourth name keeps the letter e from
  // being read as part of the hex escape before it.
  const std::vector<EventCase> events = {
      {"Progression:gate1_upgrade2", 1.0f},
      {"quote \" backslash \\ slash /", 0.5f},
      {"new\nline\ttab\rreturn\x01\x1f", -2.25f},
      {"Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80", 1e20f},
      {"", nan},
  };
  // Taken on both sides of the writing, as the exact second of an event cannot be known; each time
  // must lie between the two, ends included.
  const std::time_t before = std::time(nullptr);
  {
    // The inner block destroys the writer before the file is read.
    JsonLinesAnalytics analytics(file, log);
    for (const EventCase& event : events) analytics.DesignEvent(event.name, event.value);
  }
  const std::time_t after = std::time(nullptr);

  const std::vector<std::string> lines = Lines(ReadFileBytes(file));
  ASSERT_EQ(lines.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const nlohmann::json object = nlohmann::json::parse(lines[i]);
    ASSERT_EQ(object.size(), 3u) << lines[i];
    EXPECT_EQ(object["event"], events[i].name);
    // JSON has no NaN, so null is expected in its place; NaN also never equals itself, so the
    // comparison below could not pass for it.
    if (std::isnan(events[i].value))
      EXPECT_TRUE(object["value"].is_null());
    else
      EXPECT_EQ(object["value"].get<float>(), events[i].value);
    EXPECT_GE(object["time"].get<std::int64_t>(), before);
    EXPECT_LE(object["time"].get<std::int64_t>(), after);
  }
  // Parsing would accept other spellings of the same string, so the raw text is compared too. It
  // stops at the time, the one part that varies.
  EXPECT_THAT(lines[2], ::testing::StartsWith(
                            R"({"event":"new\nline\ttab\rreturn\u0001\u001f","value":-2.25,"time":)"));
  EXPECT_TRUE(sink.lines.empty());
}

TEST_F(JsonLinesAnalyticsTest, AppendsToWhatIsThere) {
  std::filesystem::create_directories(file.parent_path());
  // The earlier line ends in a newline, so the new event starts on a line of its own.
  WriteFileBytes(file, "{\"event\":\"earlier\",\"value\":1,\"time\":1}\n");

  JsonLinesAnalytics analytics(file, log);
  analytics.DesignEvent("later", 2.0f);

  // The writer is still alive here, so an event has to be in the file by the time DesignEvent
  // returns.
  const std::vector<std::string> lines = Lines(ReadFileBytes(file));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "{\"event\":\"earlier\",\"value\":1,\"time\":1}");
  EXPECT_THAT(lines[1], ::testing::StartsWith("{\"event\":\"later\",\"value\":2,\"time\":"));
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCannotBeWrittenIsSaidOnce) {
  // A folder cannot be opened as a file for writing, so both events below fail, yet only one line
  // may reach the log.
  std::filesystem::create_directories(file);  // a folder in the file's place

  JsonLinesAnalytics analytics(file, log);
  analytics.DesignEvent("first", 1.0f);
  analytics.DesignEvent("second", 1.0f);

  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_THAT(sink.lines[0], HasSubstr("cannot write " + file.string()));
}

}  // namespace
}  // namespace airport
