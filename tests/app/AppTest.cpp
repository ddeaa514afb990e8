// Runs the real program, build/airport, and the same program with a few probe component types
// (airport_probe), and reads what they print; also the pieces of the command line that are plain
// functions.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/PointerScript.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Store.h"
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

// Permissions do not bind root: a test that needs them runs the program as this user then.
constexpr uid_t kNobody = 65534;
bool RunningAsRoot() { return geteuid() == 0; }

class AppTest : public ::testing::Test {
protected:
  // A test that stops early leaves no program running.
  ~AppTest() override {
    for (const pid_t pid : running_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // Starts the program with its output going to files of the test. `unprivileged` runs it as
  // nobody when the test runs as root.
  pid_t Launch(const char* program, std::vector<std::string> args, bool unprivileged = false) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int out = open((temp.Path() / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((temp.Path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool drop = unprivileged && RunningAsRoot();
    const pid_t pid = fork();
    if (pid == 0) {  // only calls that are safe between fork and exec
      dup2(out, 1);
      dup2(err, 2);
      if (drop && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
      execve(program, argv.data(), environ);
      _exit(127);
    }
    close(out);
    close(err);
    running_.push_back(pid);
    return pid;
  }
  // Waits for it to end (a program that has not ended within a minute is killed and fails the
  // test) and reads what it printed.
  Outcome Finish(pid_t pid) {
    Outcome run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not end";
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::erase(running_, pid);
    run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(temp.Path() / "stdout");
    run.err = ReadFile(temp.Path() / "stderr");
    return run;
  }
  Outcome Start(const char* program, std::vector<std::string> args) { return Finish(Launch(program, std::move(args))); }
  std::vector<std::string> GameArgs(const std::string& scene, std::vector<std::string> args) const {
    args.insert(args.begin(), {"--headless", "--scene", (kFixtures / scene).string(), "--save-dir", saveDir.string()});
    return args;
  }
  // The game, headless, on a scene of the fixtures and a save folder of the test's own.
  Outcome Game(const std::string& scene, std::vector<std::string> args) {
    return Start(AIRPORT_BIN, GameArgs(scene, std::move(args)));
  }
  Outcome Probe(std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--headless", "--scene", (kFixtures / "probe.json").string(), "--save-dir", saveDir.string()});
    return Start(AIRPORT_PROBE, std::move(args));
  }

  testing::TempDir temp;
  fs::path saveDir = temp.Path() / "save";

private:
  std::vector<pid_t> running_;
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
    EXPECT_EQ(summary["interrupted"], false);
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

TEST_F(AppTest, BadInputsAreRefusedWithOneLineWithoutWaitingOrTouchingTheSave) {
  const fs::path pipe = temp.Path() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // nobody writes to it
  const fs::path huge = temp.Path() / "huge";
  testing::WriteFileBytes(huge, "0 down 0.5 0.5\n");
  fs::resize_file(huge, (64 << 20) + 1);
  const fs::path twoScenes = temp.Path() / "two.json";
  testing::WriteFileBytes(twoScenes, std::string("{\"nodes\": []}\0{\"nodes\": [{\"name\": \"B\"}]}", 38));
  const fs::path fastWalker = temp.Path() / "fast.json";
  testing::WriteFileBytes(fastWalker, R"({"nodes": [{"name": "W", "components": [{"type": "NavAgent", "fields": {"speed": 1e38}}]}]})");
  const fs::path negativeStack = temp.Path() / "stack.json";
  testing::WriteFileBytes(negativeStack,
                          R"({"nodes": [{"name": "S", "components": [{"type": "StackingManager", "fields": {"_capacity": -1}}]}]})");

  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"--scene", "/dev/zero"}, "/dev/zero: cannot read the file: not a regular file"},
      {{"--input", "/dev/zero"}, "/dev/zero: cannot read the file: not a regular file"},
      {{"--scene", pipe.string()}, pipe.string() + ": cannot read the file: not a regular file"},
      {{"--input", pipe.string()}, pipe.string() + ": cannot read the file: not a regular file"},
      {{"--scene", huge.string()}, huge.string() + ": cannot read the file: larger than 64 MB"},
      {{"--input", huge.string()}, huge.string() + ": cannot read the file: larger than 64 MB"},
      {{"--scene", twoScenes.string()}, twoScenes.string() + ": line 1, column 14: unexpected NUL byte"},
      {{"--scene", fastWalker.string()}, fastWalker.string() + ": W: NavAgent.speed: must lie in 0..1000, found 1e+38"},
      {{"--scene", negativeStack.string()},
       negativeStack.string() + ": S: StackingManager._capacity: must lie in 0..1000000, found -1"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--seconds", "1", "--save-dir", saveDir.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Start(AIRPORT_BIN, args);
    EXPECT_EQ(run.exitCode, 1) << c.line;
    EXPECT_EQ(run.err, c.line + "\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(saveDir));
}

// --- the save, as the player sees it ---

// The stored float of a key, read from the file without changing anything beside it; -1 when
// missing.
float StoredFloat(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  float value = -1.0f;
  const std::string uri = "file:" + file.string() + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(select) == SQLITE_ROW) value = static_cast<float>(sqlite3_column_double(select, 0));
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return value;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A long run that has saved 50 more cash at its first frame and then, at 0.1 s, says on stderr
// that it is in the frame loop.
class LongRunTest : public AppTest {
protected:
  LongRunTest() {
    // The save belongs to whoever runs the game.
    fs::permissions(temp.Path(), fs::perms(0755));
    fs::create_directories(saveDir);
    if (RunningAsRoot()) {
      EXPECT_EQ(chown(saveDir.c_str(), kNobody, kNobody), 0);
    }
  }
  void SaveCash() {
    const std::vector<std::string> args = GameArgs("cash.json", {"--seconds", "0.1", "--call", "UI#UIManager.SpawnDummyCash"});
    const Outcome first = Finish(Launch(AIRPORT_BIN, args, true));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(StoredFloat(store, "Cash_Main"), 100.0f);
  }
  pid_t LaunchLongRun() {
    return Launch(AIRPORT_PROBE,
                  {"--headless", "--scene", (kFixtures / "cash_probe.json").string(), "--save-dir", saveDir.string(),
                   "--seconds", "1000000", "--watch", kCash, "--call", "UI#UIManager.SpawnDummyCash", "--call",
                   "A#Counter.Report", "--at", "0.1"},
                  true);
  }
  // Waits until the run's stderr holds `text`, for at most 20 s.
  bool SaysOnStderr(const std::string& text) {
    for (int i = 0; i < 4000; ++i) {
      if (ReadFile(temp.Path() / "stderr").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  static constexpr const char* kCash = "Assets#ResourceDataScriptable._value";
  const fs::path store = saveDir / "progress.sqlite";
};

class InterruptedRun : public LongRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedRun, SavesPrintsItsSummaryAndExitsWith128PlusTheSignal) {
  SaveCash();
  const pid_t pid = LaunchLongRun();
  ASSERT_TRUE(SaysOnStderr("count 0"));
  kill(pid, GetParam());
  const Outcome run = Finish(pid);
  EXPECT_EQ(run.exitCode, 128 + GetParam()) << run.err;
  const Json summary = run.Summary();
  EXPECT_EQ(summary["interrupted"], true);
  EXPECT_LT(summary["game_seconds"].get<double>(), 1000000.0);
  EXPECT_GE(summary["game_seconds"].get<double>(), 0.1);
  EXPECT_EQ(StoredFloat(store, "Cash_Main"), 150.0f);
  EXPECT_FALSE(fs::exists(store.native() + "-wal")) << "the store was closed in order";
}

INSTANTIATE_TEST_SUITE_P(, InterruptedRun, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& test) { return std::string(test.param == SIGINT ? "SIGINT" : "SIGTERM"); });

// A save that can be read but not written.
struct ReadOnlyCase {
  const char* name;
  bool folder;  // the folder read-only, else the file
};

class ReadOnlySave : public LongRunTest, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
  ~ReadOnlySave() override { Protect(false); }  // so that the test's folder can be removed
  void Protect(bool on) {
    const fs::path& target = GetParam().folder ? saveDir : store;
    const auto writable = GetParam().folder ? fs::perms(0755) : fs::perms(0644);
    const auto readOnly = GetParam().folder ? fs::perms(0555) : fs::perms(0444);
    std::error_code ignored;  // a save that was never made fails the test elsewhere
    fs::permissions(target, on ? readOnly : writable, ignored);
  }
};

TEST_P(ReadOnlySave, IsPlayedLeftAsItIsAndSavedOnceItCanBeWritten) {
  SaveCash();
  const std::vector<std::string> files = FolderEntries(saveDir);
  const std::string bytes = ReadFile(store);
  Protect(true);

  const pid_t pid = LaunchLongRun();
  ASSERT_TRUE(SaysOnStderr("count 0"));
  EXPECT_EQ(ReadFile(store), bytes);
  EXPECT_EQ(FolderEntries(saveDir), files) << "nothing moved aside, no journal made";
  const std::string said = ReadFile(temp.Path() / "stderr");
  EXPECT_NE(said.find("Progress store: " + store.string() + " can be read but not written"), std::string::npos) << said;
  EXPECT_EQ(said.find("unreadable"), std::string::npos) << said;

  Protect(false);
  EXPECT_TRUE(SaysOnStderr("Progress store: saving to " + store.string() + " works again"));
  kill(pid, SIGTERM);
  const Outcome run = Finish(pid);
  EXPECT_EQ(run.exitCode, 128 + SIGTERM);
  const std::vector<Json> cash = run.Watched(kCash);
  ASSERT_EQ(cash.size(), 2u) << run.out;
  EXPECT_EQ(cash[0]["value"], 100) << "the saved progress, not a new game";
  EXPECT_EQ(cash[1]["value"], 150);
  EXPECT_EQ(StoredFloat(store, "Cash_Main"), 150.0f);
}

INSTANTIATE_TEST_SUITE_P(, ReadOnlySave,
                         ::testing::Values(ReadOnlyCase{"File", false}, ReadOnlyCase{"Folder", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The store's last flush comes after the world has ended: what it then writes, and says, must
// not need the world.
TEST_F(AppTest, TheLastFlushSavesWhatAFailingStoreKeptOnceTheWorldHasEnded) {
  const fs::path file = saveDir / "progress.sqlite";
  fs::create_directories(saveDir);
  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &lock), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(lock,
                         "PRAGMA journal_mode = WAL;"
                         "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
                         "BEGIN IMMEDIATE",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ComponentRegistry registry;
  RegisterComponentTypes(registry);
  Options options;
  options.headless = true;
  options.scene = kFixtures / "cash.json";
  options.saveDir = saveDir;
  {
    GameSession session(options, registry);
    ASSERT_EQ(session.Start(), "");
    ASSERT_EQ(session.RunFrame(), "");
    EXPECT_EQ(session.Progress().SavingState(), Saving::Retrying);
    sqlite3_exec(lock, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(lock);
  }  // within the first wait between tries: only the last flush can save
  EXPECT_EQ(StoredFloat(file, "Cash_Main"), 50.0f);
}

TEST_F(AppTest, CashStoredAsNoNumberReadsAsTheFirstRunsCash) {
  fs::create_directories(saveDir);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((saveDir / "progress.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
                         "INSERT INTO progress VALUES ('Cash_Main', 'float', NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  const std::string watch = "Assets#ResourceDataScriptable._value";
  const Outcome run = Game("cash.json", {"--watch", watch});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Watched(watch).at(0)["value"], 50);
  EXPECT_EQ(run.err, "Progress store: row \"Cash_Main\" (kind \"float\") holds no finite number; read as absent\n");
  EXPECT_EQ(StoredFloat(saveDir / "progress.sqlite", "Cash_Main"), 50.0f);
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
