// Runs the real program, build/airport, and the same program with a few probe component types
// (airport_probe), and reads what they print; also the pieces of the command line that are plain
// functions.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "app/PointerScript.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "tests/store/TempDir.h"

extern char** environ;

namespace airport {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kFixtures = AIRPORT_APP_FIXTURES;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Outcome {
  int exitCode = -1;
  std::string out, err;
  std::vector<Json> JsonLines() const {
    std::vector<Json> lines;
    for (const std::string& line : Lines(out)) lines.push_back(Json::parse(line));
    return lines;
  }
  Json Summary() const { return JsonLines().back(); }
  // The --watch lines of one watch, in order.
  std::vector<Json> Watched(const std::string& watch) const {
    std::vector<Json> lines;
    for (const Json& line : JsonLines())
      if (line.value("watch", "") == watch) lines.push_back(line);
    return lines;
  }
};

class AppTest : public ::testing::Test {
protected:
  Outcome Start(const char* program, std::vector<std::string> args) {
    const fs::path out = temp.Path() / "stdout", err = temp.Path() / "stderr";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, program, &files, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&files);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
  }
  // The game, headless, on a scene of the fixtures and a save folder of the test's own.
  Outcome Game(const std::string& scene, std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--scene", (kFixtures / scene).string(), "--save-dir", saveDir.string()});
    return Start(AIRPORT_BIN, std::move(args));
  }
  Outcome Probe(std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--headless", "--scene", (kFixtures / "probe.json").string(), "--save-dir", saveDir.string()});
    return Start(AIRPORT_PROBE, std::move(args));
  }

  testing::TempDir temp;
  fs::path saveDir = temp.Path() / "save";
};

TEST_F(AppTest, SecondsRunsFixedFramesAndEndsWithASummary) {
  struct Case {
    std::vector<std::string> args;
    double seconds;
    int frames;
  };
  const Case cases[] = {
      {{"--seconds", "2"}, 2.0, 120},
      {{"--seconds", "1.5", "--dt", "0.1"}, 1.5, 15},
      {{"--seconds", "2", "--time-scale", "2"}, 2.0, 60},
      {{}, 0.0, 0},
  };
  for (const Case& c : cases) {
    const Outcome run = Game("cash.json", c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json summary = run.Summary();
    EXPECT_NEAR(summary["game_seconds"].get<double>(), c.seconds, 1e-5) << c.args.size();
    EXPECT_EQ(summary["frames"].get<int>(), c.frames);
    EXPECT_GE(summary["wall_seconds"].get<double>(), 0.0);
    EXPECT_TRUE(summary.contains("frames_per_wall_second"));
    EXPECT_GT(summary["load_seconds"].get<double>(), 0.0);
  }
}

TEST_F(AppTest, AWrongOptionIsNamedWithTheUsageAndExitsWith2) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "airport: unknown option --frobnicate"},
      {{"stray"}, "airport: unexpected argument stray"},
      {{"--seconds"}, "airport: --seconds needs a value N"},
      {{"--seconds", "soon"}, "airport: --seconds soon: expected seconds, 0 or more"},
      {{"--dt", "0"}, "airport: --dt 0: expected seconds from 0.0001 to 1"},
      {{"--seed", "-1"}, "airport: --seed -1: expected a whole number from 0 to 4294967295"},
      {{"--trace=yes"}, "airport: --trace takes no value"},
      {{"--at", "3"}, "airport: --at 3: comes after the --call or --screenshot it times"},
      {{"--watch", "Assets._value"}, "airport: --watch Assets._value: expected NODE/PATH#COMPONENT.FIELD"},
      {{"--watch", "Assets#Lamp._value"}, "airport: --watch Assets#Lamp._value: unknown component type Lamp"},
      {{"--watch", "Assets#ResourceDataScriptable._cash"},
       "airport: --watch Assets#ResourceDataScriptable._cash: ResourceDataScriptable has no field _cash"},
      {{"--call", "UI#UIManager.Explode"}, "airport: --call UI#UIManager.Explode: UIManager has no operation Explode"},
      {{"--call", "UI#UIManager.SpawnDummyCash(Assets)"},
       "airport: --call UI#UIManager.SpawnDummyCash(Assets): SpawnDummyCash takes no argument"},
  };
  for (const Case& c : cases) {
    const Outcome run = Game("cash.json", c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_GE(lines.size(), 2u) << c.message;
    EXPECT_EQ(lines[0], c.message);
    EXPECT_EQ(lines[1], "usage: airport [options]");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(saveDir));
}

TEST_F(AppTest, HelpListsTheOptions) {
  const Outcome run = Start(AIRPORT_BIN, {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--watch NODE#TYPE.FIELD"), std::string::npos) << run.out;
}

TEST_F(AppTest, WatchedCashFollowsACallAndTheProgressIsKept) {
  const std::string watch = "Assets#ResourceDataScriptable._value";
  const Outcome first = Game("cash.json", {"--seconds", "1", "--watch", watch, "--call", "UI#UIManager.SpawnDummyCash",
                                       "--at", "0.5"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::vector<Json> values = first.Watched(watch);
  ASSERT_EQ(values.size(), 2u) << first.out;
  EXPECT_EQ(values[0], (Json{{"time", 0}, {"frame", 0}, {"watch", watch}, {"value", 50}}));  // a first run's cash
  EXPECT_EQ(values[1]["frame"], 30);
  EXPECT_EQ(values[1]["value"], 100);

  const Outcome second = Game("cash.json", {"--watch", watch});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.Watched(watch).at(0)["value"], 100);
}

TEST_F(AppTest, ACallChangesTheGameSpeed) {
  const Outcome run = Game("cash.json", {"--seconds", "2", "--call", "UI#UIManager.ChangeTimeScale"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The first frame runs at speed 1, the rest at 2.
  EXPECT_EQ(run.Summary()["frames"], 61);
}

TEST_F(AppTest, ABrokenSceneStartsNothingAndLeavesTheProgressAlone) {
  const fs::path broken = kFixtures / "broken.json";
  const std::string message = broken.string() + ": UI: UIManager.index: expected a whole number, found a text";

  const Outcome fresh = Game("broken.json", {"--seconds", "1"});
  EXPECT_EQ(fresh.exitCode, 1);
  EXPECT_EQ(fresh.err, message + "\n");
  EXPECT_EQ(fresh.out, "");
  EXPECT_FALSE(fs::exists(saveDir));

  ASSERT_EQ(Game("cash.json", {"--call", "UI#UIManager.SpawnDummyCash"}).exitCode, 0);
  ASSERT_EQ(Game("cash.json", {"--seconds", "0.1", "--call", "UI#UIManager.SpawnDummyCash"}).exitCode, 0);
  const std::string saved = ReadFile(saveDir / "progress.sqlite");
  const auto savedAt = fs::last_write_time(saveDir / "progress.sqlite");
  const Outcome again = Game("broken.json", {"--seconds", "1"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.err, message + "\n");
  EXPECT_EQ(ReadFile(saveDir / "progress.sqlite"), saved);
  EXPECT_EQ(fs::last_write_time(saveDir / "progress.sqlite"), savedAt);
}

TEST_F(AppTest, APointerScriptSteersThePointerLikeAFinger) {
  const Outcome run = Probe({"--seconds", "0.5", "--input", (kFixtures / "swipe.txt").string(), "--watch",
                         "Finger#PointerProbe._downs", "--watch", "Finger#PointerProbe._ups", "--watch",
                         "Finger#PointerProbe._position"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Json> downs = run.Watched("Finger#PointerProbe._downs");
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[1]["frame"], 6);  // 0.1 s
  EXPECT_EQ(downs[1]["value"], 1);
  const std::vector<Json> ups = run.Watched("Finger#PointerProbe._ups");
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(ups[1]["frame"], 18);
  // Viewport points on the 540 x 960 screen.
  const std::vector<Json> positions = run.Watched("Finger#PointerProbe._position");
  ASSERT_EQ(positions.size(), 4u) << run.out;
  EXPECT_EQ(positions[1]["value"], Json::parse("[135, 480]"));
  EXPECT_EQ(positions[2]["frame"], 12);
  EXPECT_EQ(positions[2]["value"], Json::parse("[270, 480]"));
  EXPECT_EQ(positions[3]["value"], Json::parse("[270, 720]"));
}

TEST_F(AppTest, ABrokenPointerScriptNamesItsLine) {
  const fs::path script = temp.Path() / "taps.txt";
  std::ofstream(script) << "0.1 down 0.5 0.5\n0.05 up 0.5 0.5\n";
  const Outcome run = Probe({"--input", script.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, script.string() + ":2: the time goes back\n");
  EXPECT_FALSE(fs::exists(saveDir));
}

TEST_F(AppTest, CallsTakeNoArgumentAComponentOrANode) {
  const Outcome run = Probe({"--seconds", "1", "--watch", "B#Counter._count", "--watch", "B#Counter.m_Marked",
                         "--call", "A#Counter.Increment", "--at", "0.25", "--call", "A#Counter.Increment", "--at",
                         "0.25", "--call", "B#Counter.CopyFrom(A#Counter)", "--at", "0.5", "--call",
                         "B#Counter.Mark(A)", "--at", "0.75"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Json> count = run.Watched("B#Counter._count");
  ASSERT_EQ(count.size(), 2u);
  EXPECT_EQ(count[1]["frame"], 30);
  EXPECT_EQ(count[1]["value"], 2);
  const std::vector<Json> marked = run.Watched("B#Counter.m_Marked");
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[0]["value"], nullptr);
  EXPECT_EQ(marked[1]["frame"], 45);
  EXPECT_EQ(marked[1]["value"], "A");
}

TEST_F(AppTest, ACallThatFindsNoNodeStopsTheRun) {
  const Outcome run = Probe({"--seconds", "1", "--call", "Nowhere#Counter.Increment", "--at", "0.1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "airport: --call Nowhere#Counter.Increment --at 0.1: no node \"Nowhere\"\n");
}

TEST_F(AppTest, TracePrintsDesignEventsLogLinesAndCalls) {
  const Outcome run = Probe({"--seconds", "0.5", "--trace", "--call", "A#Counter.Increment", "--at", "0.2", "--call",
                         "A#Counter.Report", "--at", "0.2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<Json> lines = run.JsonLines();
  lines.pop_back();  // the summary
  for (Json& line : lines) {
    EXPECT_EQ(line["frame"], 12) << line;
    line.erase("time");
    line.erase("frame");
  }
  EXPECT_EQ(lines, (std::vector<Json>{Json{{"call", "A#Counter.Increment"}}, Json{{"log", "count 1"}},
                                      Json{{"event", "Probe:Report"}, {"value", 1}},
                                      Json{{"call", "A#Counter.Report"}}}));
  // The design event also reached the analytics file.
  const Json sent = Json::parse(ReadFile(saveDir / "analytics.jsonl"));
  EXPECT_EQ(sent["event"], "Probe:Report");
}

// The game's progress reports reach --trace and the analytics file in the save folder; a unique
// progression is sent by the first run only, and a progression note is a log line, never sent.
TEST_F(AppTest, ProgressReportsReachTheTraceAndTheAnalyticsFileOncePerInstall) {
  const std::vector<std::vector<Json>> tracedPerRun = {
      {Json{{"event", "Progression:room3_unlock"}, {"value", 0}},
       Json{{"event", "UniqueProgressions:tutorial"}, {"value", 0}}, Json{{"log", "ProgressionEvent:tutorial"}}},
      {Json{{"event", "Progression:room3_unlock"}, {"value", 0}}, Json{{"log", "ProgressionEvent:tutorial"}}},
  };
  for (const std::vector<Json>& expected : tracedPerRun) {
    const Outcome run = Probe({"--seconds", "0.5", "--trace", "--call", "Progress#ProgressProbe.OpenRoom", "--at", "0.1",
                               "--call", "Progress#ProgressProbe.FirstSteps", "--at", "0.2", "--call",
                               "Progress#ProgressProbe.Note", "--at", "0.3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<Json> traced;
    for (Json& line : run.JsonLines()) {
      if (!line.contains("event") && !line.contains("log")) continue;
      line.erase("time");
      line.erase("frame");
      traced.push_back(line);
    }
    EXPECT_EQ(traced, expected);
  }
  std::vector<std::string> sent;
  for (const std::string& line : Lines(ReadFile(saveDir / "analytics.jsonl"))) {
    const Json event = Json::parse(line);
    EXPECT_EQ(event["value"], 0) << line;
    sent.push_back(event["event"]);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"Progression:room3_unlock", "UniqueProgressions:tutorial",
                                            "Progression:room3_unlock"}));
}

}  // namespace
}  // namespace airport

namespace airport {
namespace {

// The example of scenes/README.md is a scene the game loads.
TEST(SceneFormatReadme, TheExampleLoads) {
  const std::string readme = ReadFile(AIRPORT_SCENES_README);
  const std::size_t start = readme.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = readme.find("```", start + 8);
  ComponentRegistry registry;
  RegisterComponentTypes(registry);
  World world;
  const SceneLoadResult result = LoadScene(world, registry, readme.substr(start + 8, end - start - 8), "README.md");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.scene.templates.size(), 2u);
}

}  // namespace
}  // namespace airport

namespace airport {
namespace {

TEST(PointerScript, ReadsStepsAndNamesTheLineOfAMistake) {
  std::vector<PointerStep> steps;
  ASSERT_EQ(ParsePointerScript("# a tap\n\n0.5 down 0.25 1\n  0.5\theld 0 0  \n1 up 1 0.5", "s.txt", steps), "");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].action, PointerStep::Action::Held);
  EXPECT_EQ(steps[2].time, 1.0);
  EXPECT_EQ(steps[0].viewport, glm::vec2(0.25f, 1.0f));

  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"soon down 0.5 0.5", "s.txt:1: expected a game time in seconds, 0 or more"},
      {"-1 down 0.5 0.5", "s.txt:1: expected a game time in seconds, 0 or more"},
      {"0 down 0.5 0.5\n1 tap 0.5 0.5", "s.txt:2: expected down, held or up after the time"},
      {"0 down 0.5", "s.txt:1: expected X and Y from 0 to 1 after the action"},
      {"0 down 1.5 0.5", "s.txt:1: expected X and Y from 0 to 1 after the action"},
      {"0 down 0.5 0.5 now", "s.txt:1: expected nothing after X and Y"},
      {"2 down 0.5 0.5\n1 up 0.5 0.5", "s.txt:2: the time goes back"},
  };
  for (const Case& c : cases) {
    std::vector<PointerStep> ignored;
    EXPECT_EQ(ParsePointerScript(c.script, "s.txt", ignored), c.message) << c.script;
  }
}

}  // namespace
}  // namespace airport
