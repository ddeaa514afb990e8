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

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <thread>
#include <vector>

#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/PointerScript.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/ValueJson.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"

// Black-box tests drive a child process from a fixture: Launch forks it with stdout and stderr
// going to files in a temporary folder, Finish waits and reads those files, and the resulting
// Outcome parses stdout as one JSON object per line. The last such line is the run's summary, and
// the lines with a "watch" key are the values seen during play. Runs within one test share the
// save folder, so a later run starts from the progress an earlier one left, and the order of runs
// matters. Other tests call the parsers, the session and the scene loader in this process, without
// a child.
extern char** environ;

namespace airport {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The folder is compiled in through a build definition, so the tests find their scenes whatever
// folder they are started from.
const fs::path kFixtures = AIRPORT_APP_FIXTURES;

// Binary mode keeps the bytes as they are, which the comparisons of save files before and after a
// run rely on. A file that cannot be opened reads as an empty text, so a caller that polls for
// output needs no separate check that the file is there.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A newline at the end of the text adds no empty last entry, and an unfinished last line is still
// returned: "a\nb\n" and "a\nb" both give two lines, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a finished run left behind. The exit code stays -1 for a program that a signal ended or
// that ran out of time, so it can never be mistaken for a code the program chose.
struct Outcome {
  int exitCode = -1;
  std::string out, err;
  // Every line of stdout has to be JSON: a stray line makes the parse throw, and the test fails.
  // The text is parsed anew on each call, so the returned lines may be changed freely, as the
  // trace tests do when they erase fields.
  std::vector<Json> JsonLines() const {
    std::vector<Json> lines;
    for (const std::string& line : Lines(out)) lines.push_back(Json::parse(line));
    return lines;
  }
  // The summary is the last thing printed, hence the back of the list. There must be at least one
  // line of output, so a test checks the exit code before it asks for this.
  Json Summary() const { return JsonLines().back(); }
  // The values that one watch printed, in order.
  std::vector<Json> Values(const std::string& watch) const {
    std::vector<Json> values;
    for (const Json& line : Watched(watch)) values.push_back(line["value"]);
    return values;
  }
  // The --watch lines of one watch, in order.
  std::vector<Json> Watched(const std::string& watch) const {
    // Lines of other kinds, such as the summary and the trace, have no "watch" key; the default ""
    // makes them fail the comparison instead of throwing.
    std::vector<Json> lines;
    for (const Json& line : JsonLines())
      if (line.value("watch", "") == watch) lines.push_back(line);
    return lines;
  }
};

// Permissions do not bind root: a test that needs them runs the program as this user then.
constexpr uid_t kNobody = 65534;
// The effective user is asked because that is the one permission checks go by.
bool RunningAsRoot() { return geteuid() == 0; }

class AppTest : public ::testing::Test {
protected:
  // A test that stops early leaves no program running.
  ~AppTest() override {
    // These are the programs that were launched but never finished, for example after a failed
    // ASSERT between the two. Each is reaped as well as killed, so it leaves no zombie, and it is
    // gone before the member that owns the temporary folder is destroyed.
    for (const pid_t pid : running_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // Starts the program in `workDir` (else here) with its output going to files of the test and a
  // user data folder of the test's own, so that no run can touch the progress of whoever runs the
  // tests. `unprivileged` runs it as nobody when the test runs as root.
  pid_t Launch(const char* program, std::vector<std::string> args, bool unprivileged = false,
               const fs::path& workDir = {}) {
    // execve wants pointers to writable characters although it does not change them. The arguments
    // are taken by value, so the strings these pointers refer to stay alive and unmoved until the
    // child has replaced itself.
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The test's own XDG_DATA_HOME goes in first and an inherited one is left out, so the child
    // sees exactly one. With two entries of that name, which one counts would depend on how the
    // child looks it up.
    std::vector<std::string> variables{"XDG_DATA_HOME=" + userData.string()};
    for (char** variable = environ; *variable; ++variable)
      if (!std::string_view(*variable).starts_with("XDG_DATA_HOME=")) variables.emplace_back(*variable);
    // Pointers are taken only once the list of variables is complete. Taken while it grows, they
    // could dangle, since a vector that reallocates moves its strings and short ones keep their
    // characters inside the object.
    std::vector<char*> env;
    for (std::string& variable : variables) env.push_back(variable.data());
    env.push_back(nullptr);
    // The parent opens the files, so a child running as nobody can write to them through the
    // inherited descriptors without any right to create files here. Each launch truncates the same
    // two files: finish one program before launching the next, or its output is lost.
    const int out = open((temp.Path() / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((temp.Path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool drop = unprivileged && RunningAsRoot();
    // Everything that allocates memory is done before this point, because the child may not rely
    // on the heap until execve has replaced it.
    const pid_t pid = fork();
    if (pid == 0) {  // only calls that are safe between fork and exec
      dup2(out, 1);
      dup2(err, 2);
      // The exit codes 125, 126 and 127 tell apart a failed change of folder, a failed change of
      // user and a program that could not be started. The program's path is resolved after the
      // change of folder, so a relative one would be looked up inside workDir.
      if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(125);
      // The order matters: the groups and the group id have to go while the process is still root,
      // since after setuid it no longer has the right to change them.
      if (drop && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
      execve(program, argv.data(), env.data());
      _exit(127);
    }
    // The child holds its own copies of both descriptors; without these closes every launch would
    // leave two open in the test process.
    close(out);
    close(err);
    // From here on the destructor is responsible for the program until Finish takes it off the
    // list.
    running_.push_back(pid);
    return pid;
  }
  // Waits for it to end (a program that has not ended within a minute is killed and fails the
  // test) and reads what it printed.
  Outcome Finish(pid_t pid) {
    Outcome run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG the call returns 0 while the program still runs. The loop ends on the process
    // id once it has ended, and on -1 if there is nothing to wait for.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not end";
        // This marks a timeout, so that the exit code below becomes -1 rather than something
        // decoded from the kill.
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The id has been reaped and the system may give it to another process, so the destructor must
    // not signal it any more.
    std::erase(running_, pid);
    // Only a normal exit yields a code. A program that a signal killed outright gives -1, so an
    // expected 128 plus a signal number means that the program caught the signal and exited by
    // itself.
    run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(temp.Path() / "stdout");
    run.err = ReadFile(temp.Path() / "stderr");
    return run;
  }
  Outcome Start(const char* program, std::vector<std::string> args, const fs::path& workDir = {}) {
    return Finish(Launch(program, std::move(args), false, workDir));
  }
  // The fixed options go in front, so that a test's own list keeps its order. That order carries
  // meaning: --at and --arg belong to the --call before them.
  std::vector<std::string> GameArgs(const std::string& scene, std::vector<std::string> args) const {
    args.insert(args.begin(), {"--headless", "--scene", (kFixtures / scene).string(), "--save-dir", saveDir.string()});
    return args;
  }
  // The game, headless, on a scene of the fixtures and a save folder of the test's own.
  Outcome Game(const std::string& scene, std::vector<std::string> args) {
    return Start(AIRPORT_BIN, GameArgs(scene, std::move(args)));
  }
  // Does for the probe program what Game does for the real one, but with a fixed scene that holds
  // the probe components.
  Outcome Probe(std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--headless", "--scene", (kFixtures / "probe.json").string(), "--save-dir", saveDir.string()});
    return Start(AIRPORT_PROBE, std::move(args));
  }

  // This has to stay declared above the two paths, which are built from it as the members are
  // initialised. Neither folder is created here; tests that expect a refused run to touch nothing
  // check that the folder does not exist.
  testing::TempDir temp;
  fs::path saveDir = temp.Path() / "save";
  fs::path userData = temp.Path() / "user";

private:
  // Launched and not yet reaped. Launch adds an id, Finish removes it, and the destructor kills
  // whatever is left.
  std::vector<pid_t> running_;
};

TEST_F(AppTest, SecondsRunsFixedFramesAndEndsWithASummary) {
  struct Case {
    std::vector<std::string> args;
    double seconds;
    int frames;
  };
  // The frame counts follow from the step: 2 s at the default of 60 frames a second is 120 frames,
  // and 1.5 s in steps of 0.1 s is 15. At time scale 2 a frame covers 1/30 s of game time, so the
  // same 2 s take 60. Without --seconds a headless run loads the scene, plays no frame and still
  // prints its summary.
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
    // The game time is a sum of many small steps, so it is compared with a tolerance while the
    // frame count is exact.
    EXPECT_NEAR(summary["game_seconds"].get<double>(), c.seconds, 1e-5) << c.args.size();
    EXPECT_EQ(summary["frames"].get<int>(), c.frames);
    EXPECT_GE(summary["wall_seconds"].get<double>(), 0.0);
    EXPECT_TRUE(summary.contains("frames_per_wall_second"));
    EXPECT_GT(summary["load_seconds"].get<double>(), 0.0);
    EXPECT_EQ(summary["interrupted"], false);
    // The game's counts: a scene with a cash counter and nothing else, which no one plays.
    for (const char* count : {"passengers_spawned", "passengers_checked_in", "flights", "cash_collected", "stars", "level",
                              "wc_visits", "passengers_exited", "passengers_alive"})
      EXPECT_EQ(summary[count], 0) << count;
    EXPECT_EQ(summary["cash"], 50);
    // What it cost: the scene's nodes from its start on, no walker, and some memory.
    EXPECT_GT(summary["nodes_final"].get<int>(), 0);
    // Nothing in this scene adds or removes nodes, so the peak has to equal the final count.
    // Routines can end during a run, hence the weaker check on the next line.
    EXPECT_EQ(summary["nodes_peak"], summary["nodes_final"]);
    EXPECT_LE(summary["routines_final"].get<int>(), summary["routines_peak"].get<int>());
    EXPECT_EQ(summary["crowd_peak"], 0);
    EXPECT_GE(summary["slowest_frame_seconds"].get<double>(), 0.0);
    EXPECT_LE(summary["slowest_frame_seconds"].get<double>(), summary["wall_seconds"].get<double>());
    EXPECT_GT(summary["max_rss_kb"].get<int>(), 0);
  }
}

TEST_F(AppTest, AWrongOptionIsNamedWithTheUsageAndExitsWith2) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The first cases can be refused from the command line and the component types alone; the later
  // ones need the scene's nodes. Both kinds end the same way, with exit code 2 and the usage. Exit
  // code 1 is kept for files that cannot be used and for runs that fail on the way.
  const Case cases[] = {
      {{"--frobnicate"}, "airport: unknown option --frobnicate"},
      {{"stray"}, "airport: unexpected argument stray"},
      {{"--seconds"}, "airport: --seconds needs a value N"},
      {{"--seconds", "soon"}, "airport: --seconds soon: expected seconds from 0 to 1000000000"},
      {{"--seconds", "2e9"}, "airport: --seconds 2e9: expected seconds from 0 to 1000000000"},
      {{"--call", "UI#UIManager.SpawnDummyCash", "--at", "-1"},
       "airport: --at -1: expected seconds from 0 to 1000000000"},
      {{"--dt", "0"}, "airport: --dt 0: expected seconds from 0.0001 to 1"},
      {{"--seed", "-1"}, "airport: --seed -1: expected a whole number from 0 to 4294967295"},
      {{"--trace=yes"}, "airport: --trace takes no value"},
      {{"--at", "3"}, "airport: --at 3: comes after the --call or --screenshot it times"},
      {{"--watch", "Assets/Cash#ResourceDataScriptable"},
       "airport: --watch Assets/Cash#ResourceDataScriptable: expected NODE/PATH#COMPONENT.VALUE"},
      {{"--watch", "Assets"},
       "airport: --watch Assets: expected NODE/PATH#COMPONENT.VALUE, NODE/PATH.position, NODE/PATH.rotation, "
       "NODE/PATH.active or count:NAME"},
      {{"--watch", "Assets._value"},
       "airport: --watch Assets._value: a node's own values are position, rotation and active; a component's are "
       "NODE/PATH#COMPONENT.VALUE"},
      {{"--watch", "count:"}, "airport: --watch count:: expected count:NAME, NAME being a node's name or tag"},
      {{"--watch", "Assets#Lamp._value"}, "airport: --watch Assets#Lamp._value: unknown component type Lamp"},
      {{"--watch", "Assets/Cash#ResourceDataScriptable._cash"},
       "airport: --watch Assets/Cash#ResourceDataScriptable._cash: ResourceDataScriptable has no value _cash (values: _value, "
       "_cashKey)"},
      // Checked against the scene once it is read, before any progress is touched.
      {{"--watch", "Asets.position"},
       "airport: --watch Asets.position: no node \"Asets\" in the scene, nor one that a template's copy would be"},
      {{"--watch", "UI#ResourceDataScriptable._value"},
       "airport: --watch UI#ResourceDataScriptable._value: \"UI\" has no ResourceDataScriptable"},
      {{"--call", "Nowhere#UIManager.SpawnDummyCash", "--at", "1"},
       "airport: --call Nowhere#UIManager.SpawnDummyCash: no node \"Nowhere\" in the scene, nor one that a "
       "template's copy would be"},
      {{"--call", "UI#UIManager.Explode"},
       "airport: --call UI#UIManager.Explode: UIManager has no operation Explode (operations: ChangeTimeScale, "
       "SpawnDummyCash)"},
      {{"--call", "UI#UIManager.SpawnDummyCash", "--arg", "Assets"},
       "airport: --call UI#UIManager.SpawnDummyCash --arg Assets: SpawnDummyCash takes no argument"},
      {{"--call", "Assets/Cash#ResourceDataScriptable.IncreaseValue"},
       "airport: --call Assets/Cash#ResourceDataScriptable.IncreaseValue: IncreaseValue needs an argument: --arg a number"},
      {{"--call", "Assets/Cash#ResourceDataScriptable.IncreaseValue", "--arg", "ten"},
       "airport: --call Assets/Cash#ResourceDataScriptable.IncreaseValue --arg ten: expected a number"},
      {{"--call", "Assets/Cash#ResourceDataScriptable.UpdateText", "--arg", "UI"},
       "airport: --call Assets/Cash#ResourceDataScriptable.UpdateText --arg UI: expected NODE/PATH#TextLabel"},
      {{"--call", "Assets/Cash#ResourceDataScriptable.UpdateText", "--arg", "Label#TextLabel"},
       "airport: --call Assets/Cash#ResourceDataScriptable.UpdateText --arg Label#TextLabel: no node \"Label\" in the "
       "scene, nor one that a template's copy would be"},
      {{"--call", "UI#UIManager.SpawnDummyCash", "--arg", "1", "--arg", "2"}, "airport: --arg 2: a --call takes one --arg"},
      {{"--arg", "2"}, "airport: --arg 2: comes after the --call it goes with"},
      {{"--store", "Cash_Main"}, "airport: --store Cash_Main: expected KEY=int:V, KEY=float:V or KEY=string:V"},
      {{"--store", "=int:3"}, "airport: --store =int:3: expected KEY=int:V, KEY=float:V or KEY=string:V"},
      {{"--store", "Cash_Main=double:3"},
       "airport: --store Cash_Main=double:3: expected KEY=int:V, KEY=float:V or KEY=string:V"},
      {{"--store", "Stack_Cart=int:2.5"},
       "airport: --store Stack_Cart=int:2.5: expected a whole number from -2147483648 to 2147483647 after int:"},
      {{"--store", "Cash_Main=float:lots"}, "airport: --store Cash_Main=float:lots: expected a number after float:"},
      {{"--autopilot", "--input", (kFixtures / "swipe.txt").string()},
       "airport: --autopilot and --input both steer the finger: give one of them"},
  };
  for (const Case& c : cases) {
    const Outcome run = Game("cash.json", c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_GE(lines.size(), 2u) << c.message;
    // The whole message is compared, so changing the wording of an error, or the list of values or
    // operations of a type named here, means changing this table too.
    EXPECT_EQ(lines[0], c.message);
    EXPECT_EQ(lines[1], "usage: airport [options]");
    EXPECT_EQ(run.out, "");
  }
  // One check after the loop covers all the cases, because they share the folder and none of them
  // may create it.
  EXPECT_FALSE(fs::exists(saveDir));

  // The window takes its finger from the mouse.
  const Outcome windowed = Start(AIRPORT_BIN, {"--autopilot", "--save-dir", saveDir.string()});
  EXPECT_EQ(windowed.exitCode, 2);
  EXPECT_EQ(Lines(windowed.err).at(0), "airport: --autopilot plays headless runs: add --headless");
  EXPECT_FALSE(fs::exists(saveDir));
}

TEST_F(AppTest, TheSummaryCountsTheCashGainedTheStarsAndTheLevelShown) {
  // A first run of the shipped scene: 50 of cash, level 1 below 5 stars, level 2 from 5 on.
  const Outcome run = Start(AIRPORT_BIN, {"--headless", "--seconds", "2", "--save-dir", saveDir.string(), "--call",
                                          "Airport/Game#UIManager.SpawnDummyCash", "--at", "0.5", "--call",
                                          "Assets/Stars#XPResourceData.AddValue", "--arg", "6", "--at", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json summary = run.Summary();
  EXPECT_EQ(summary["cash_collected"], 50);
  EXPECT_EQ(summary["cash"], 100);
  EXPECT_EQ(summary["stars"], 6);
  EXPECT_EQ(summary["level"], 2);
  EXPECT_EQ(summary["passengers_checked_in"], 0);

  // The cash a run starts with is not gained in it.
  const Outcome next = Start(AIRPORT_BIN, {"--headless", "--seconds", "1", "--save-dir", saveDir.string()});
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(next.Summary()["cash_collected"], 0);
  EXPECT_EQ(next.Summary()["cash"], 100);
  EXPECT_EQ(next.Summary()["level"], 2);
}

TEST_F(AppTest, HelpListsTheOptions) {
  const Outcome run = Start(AIRPORT_BIN, {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* shown : {"--watch WHAT", "NODE/PATH.position", "count:NAME", "--call NODE#TYPE.OPERATION", "--arg V",
                            "--store KEY=KIND:V", "from its bottom left corner, y up", "--autopilot"})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " in\n" << run.out;
}

TEST_F(AppTest, WatchedCashFollowsACallAndTheProgressIsKept) {
  const std::string watch = "Assets/Cash#ResourceDataScriptable._value";
  const Outcome first = Game("cash.json", {"--seconds", "1", "--watch", watch, "--call", "UI#UIManager.SpawnDummyCash",
                                       "--at", "0.5"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::vector<Json> values = first.Watched(watch);
  // A watch prints its value at the start and then only when it changes, so a second of 60 frames
  // gives two lines: 50 at frame 0, and 100 at frame 30, which is 0.5 s times 60.
  ASSERT_EQ(values.size(), 2u) << first.out;
  EXPECT_EQ(values[0], (Json{{"time", 0}, {"frame", 0}, {"watch", watch}, {"value", 50}}));  // a first run's cash
  EXPECT_EQ(values[1]["frame"], 30);
  EXPECT_EQ(values[1]["value"], 100);

  // Without --seconds no frame is played, yet the watch prints its starting value. That makes such
  // a run a cheap way to read back the saved progress.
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

TEST_F(AppTest, WatchesReadRunTimeValuesANodesOwnAndCounts) {
  const Outcome run = Game("inspect.json", {"--seconds", "2",
      "--call", "Supply#StackableProducer.CanGiveStackable", "--arg", "Cart#StackingManager", "--at", "0.5",
      "--call", "Lift#ClipPlayer.Play", "--arg", "Rise", "--at", "0.5",
      "--watch", "Cart#StackingManager.IsBusy", "--watch", "Cart#StackingManager.ItemCount",
      "--watch", "count:Paper", "--watch", "count:Supply", "--watch", "Cart/Top/Paper#Stackable.Height",
      "--watch", "Lift.position", "--watch", "Lift.active", "--watch", "Spare.active"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One item at 0.5 s and one every 0.3 s while the cart has room; busy until 0.5 s after the last.
  EXPECT_EQ(run.Values("Cart#StackingManager.ItemCount"), (std::vector<Json>{0, 1, 2, 3}));
  const std::vector<Json> busy = run.Watched("Cart#StackingManager.IsBusy");
  ASSERT_EQ(busy.size(), 3u) << run.out;
  EXPECT_EQ(busy[1]["value"], true);
  EXPECT_EQ(busy[1]["frame"], 30);
  EXPECT_EQ(busy[2]["value"], false);
  EXPECT_EQ(busy[2]["frame"], 96);
  // The copies, by their template's name and by its tag (which the supply point's name shares).
  const std::vector<Json> copies = run.Watched("count:Paper");
  EXPECT_EQ(run.Values("count:Paper"), (std::vector<Json>{0, 1, 2, 3}));
  EXPECT_EQ(copies.at(1)["frame"], 30);
  // The count starts at 1 because the supply point itself bears the name, and each copy adds one
  // through its tag.
  EXPECT_EQ(run.Values("count:Supply"), (std::vector<Json>{1, 2, 3, 4}));
  // A copy's path is sound at the start and reads as null until a copy is there.
  EXPECT_EQ(run.Values("Cart/Top/Paper#Stackable.Height"), (std::vector<Json>{nullptr, 0.25}));

  const std::vector<Json> lift = run.Values("Lift.position");
  // A moving node has a new position in nearly each frame, so the half second or more of movement
  // must give many lines. Only the start and the end are fixed; the points between depend on the
  // clip.
  ASSERT_GT(lift.size(), 30u);
  EXPECT_EQ(lift.front(), Json::parse("[0, 0, 0]"));
  EXPECT_NEAR(lift.back()[1].get<double>(), 2.0, 1e-5);
  EXPECT_EQ(run.Values("Lift.active"), (std::vector<Json>{true}));
  EXPECT_EQ(run.Values("Spare.active"), (std::vector<Json>{false}));
}

TEST_F(AppTest, NumbersReachOperationsFromACallAndFromAButtonsClickList) {
  const std::string capacity = "Cart#StackingManager._capacity";
  const Outcome run = Game("inspect.json", {"--seconds", "1.5", "--watch", capacity, "--call", "Upgrade#Button.Click",
                                            "--at", "0.5", "--call", "Cart#StackingManager.UpgradeCapacity", "--arg",
                                            "4", "--at", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Json> values = run.Watched(capacity);
  // The three values are the start, the button's click at 0.5 s and the direct call at 1 s. The
  // capacity goes from 3 to 5 by the 2 set in the scene, then to 9 by the 4 given on the command
  // line.
  ASSERT_EQ(values.size(), 3u) << run.out;
  EXPECT_EQ(values[1]["frame"], 30);
  EXPECT_EQ(values[1]["value"], 5);  // the button's action adds 2
  EXPECT_EQ(values[2]["frame"], 60);
  EXPECT_EQ(values[2]["value"], 9);
  // An upgraded capacity is progress.
  EXPECT_EQ(Game("inspect.json", {"--watch", capacity}).Values(capacity), (std::vector<Json>{9}));
}

TEST_F(AppTest, StoreSeedsTheProgressBeforeTheSceneStarts) {
  const std::string cash = "Assets/Cash#ResourceDataScriptable._value", capacity = "Cart#StackingManager._capacity";
  // The third seed has a value that contains both separators, "=" and ":", to show that such a
  // text is accepted. The other two differ in kind because the cash is kept as a float and the
  // capacity as a whole number.
  const Outcome seeded = Game("inspect.json", {"--store", "Cash_Main=float:512.5", "--store", "Stack_Cart=int:7",
                                               "--store", "Note=string:a=b:c", "--watch", cash, "--watch", capacity});
  ASSERT_EQ(seeded.exitCode, 0) << seeded.err;
  EXPECT_EQ(seeded.Values(cash), (std::vector<Json>{512.5}));
  EXPECT_EQ(seeded.Values(capacity), (std::vector<Json>{7}));
  // The seeds are saved like any progress, and a later seed replaces them.
  const Outcome later = Game("inspect.json", {"--watch", cash, "--watch", capacity});
  EXPECT_EQ(later.Values(cash), (std::vector<Json>{512.5}));
  EXPECT_EQ(later.Values(capacity), (std::vector<Json>{7}));
  // Earlier runs left 512.5 in this save folder, so reading 20 shows that a seed overrides
  // progress that is already there.
  EXPECT_EQ(Game("inspect.json", {"--store", "Cash_Main=float:20", "--watch", cash}).Values(cash), (std::vector<Json>{20}));
}

TEST_F(AppTest, StoreIsRefusedWithoutASaveFolderOfItsOwn) {
  const Outcome run = Start(AIRPORT_BIN, {"--headless", "--scene", (kFixtures / "cash.json").string(), "--store",
                                          "Cash_Main=float:1000000"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(Lines(run.err).at(0),
            "airport: --store needs --save-dir: it seeds a save folder of its own, never the player's progress");
  // Without --save-dir the progress would belong under the user data folder, which Launch points
  // at the test's own. That it does not exist shows that the refusal came before the default save
  // was opened.
  EXPECT_FALSE(fs::exists(userData));
}

TEST_F(AppTest, ABrokenSceneStartsNothingAndLeavesTheProgressAlone) {
  const fs::path broken = kFixtures / "broken.json";
  const std::string message = broken.string() + ": UI: UIManager.index: expected a whole number, found a text";

  const Outcome fresh = Game("broken.json", {"--seconds", "1"});
  EXPECT_EQ(fresh.exitCode, 1);
  EXPECT_EQ(fresh.err, message + "\n");
  EXPECT_EQ(fresh.out, "");
  EXPECT_FALSE(fs::exists(saveDir));

  // A good run comes in between so that there is real progress to protect. The calls made here are
  // only a way to get something saved that differs from a new game.
  ASSERT_EQ(Game("cash.json", {"--call", "UI#UIManager.SpawnDummyCash"}).exitCode, 0);
  ASSERT_EQ(Game("cash.json", {"--seconds", "0.1", "--call", "UI#UIManager.SpawnDummyCash"}).exitCode, 0);
  const std::string saved = ReadFile(saveDir / "progress.sqlite");
  // The time is compared as well as the bytes, since a file rewritten with the same content would
  // pass the comparison of bytes alone.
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
  // The two values are the count before and after the press at 0.1 s, frame 6. Steps that merely
  // hold the finger may move it but must not count as further presses.
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[1]["frame"], 6);  // 0.1 s
  EXPECT_EQ(downs[1]["value"], 1);
  const std::vector<Json> ups = run.Watched("Finger#PointerProbe._ups");
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(ups[1]["frame"], 18);
  // Viewport points on the 540 x 960 screen.
  const std::vector<Json> positions = run.Watched("Finger#PointerProbe._position");
  ASSERT_EQ(positions.size(), 4u) << run.out;
  // A viewport point is a fraction of the screen: 0.25 of 540 is 135 and 0.5 of 960 is 480. The
  // last point has y at 0.75 of 960, which is 720.
  EXPECT_EQ(positions[1]["value"], Json::parse("[135, 480]"));
  EXPECT_EQ(positions[2]["frame"], 12);
  EXPECT_EQ(positions[2]["value"], Json::parse("[270, 480]"));
  EXPECT_EQ(positions[3]["value"], Json::parse("[270, 720]"));
}

TEST_F(AppTest, ABrokenPointerScriptNamesItsLine) {
  const fs::path script = temp.Path() / "taps.txt";
  // The second step is earlier than the first, which the parser refuses because steps have to be
  // in order of time. Lines are numbered from 1, hence the 2 in the message.
  std::ofstream(script) << "0.1 down 0.5 0.5\n0.05 up 0.5 0.5\n";
  const Outcome run = Probe({"--input", script.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, script.string() + ":2: the time goes back\n");
  EXPECT_FALSE(fs::exists(saveDir));
}

TEST_F(AppTest, CallsTakeNoArgumentOrANumberATextAComponentOrANode) {
  // The options after a --call may come in either order, --at before --arg or after it, and a
  // value such as -3 is taken as the argument and not as an option.
  const Outcome run = Probe({"--seconds", "1", "--watch", "B#Counter._count", "--watch", "B#Counter.m_Marked",
                             "--watch", "A#Counter._label", "--watch", "A#Counter._scale",
                             "--call", "A#Counter.Increment", "--at", "0.25", "--call", "A#Counter.Add", "--arg", "-3",
                             "--at", "0.25", "--call", "A#Counter.Label", "--at", "0.25", "--arg", "two words",
                             "--call", "A#Counter.Scale", "--arg", "2.5", "--call", "B#Counter.CopyFrom", "--arg",
                             "A#Counter", "--at", "0.5", "--call", "B#Counter.Mark", "--arg", "A", "--at", "0.75"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Json> count = run.Watched("B#Counter._count");
  // A goes to 1 and then to -2 at 0.25 s, but B copies it only at 0.5 s. So B changes once, at
  // frame 30, straight to 1 - 3 = -2.
  ASSERT_EQ(count.size(), 2u);
  EXPECT_EQ(count[1]["frame"], 30);
  EXPECT_EQ(count[1]["value"], -2);
  const std::vector<Json> marked = run.Watched("B#Counter.m_Marked");
  ASSERT_EQ(marked.size(), 2u);
  // A reference to a node that is not set reads as null, and a set one reads as the text that
  // names the node.
  EXPECT_EQ(marked[0]["value"], nullptr);
  EXPECT_EQ(marked[1]["frame"], 45);
  EXPECT_EQ(marked[1]["value"], "A");
  const std::vector<Json> label = run.Watched("A#Counter._label");
  ASSERT_EQ(label.size(), 2u);
  EXPECT_EQ(label[1]["frame"], 15);
  EXPECT_EQ(label[1]["value"], "two words");
  const std::vector<Json> scale = run.Watched("A#Counter._scale");
  ASSERT_EQ(scale.size(), 2u);
  EXPECT_EQ(scale[1]["frame"], 1);  // no --at: in the first frame
  EXPECT_EQ(scale[1]["value"], 2.5);
}

TEST_F(AppTest, ACallThatFindsNoNodeStopsTheRun) {
  // A template's copy may come and go, so the call is only refused when it is due.
  const Outcome run = Probe({"--seconds", "1", "--call", "Ghost#Counter.Increment", "--at", "0.1"});
  // The code is 1 and not 2: the command line was accepted at the start, and it is the run that
  // failed, at the frame in which the call came due.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "airport: --call Ghost#Counter.Increment --at 0.1: no node \"Ghost\"\n");
}

TEST_F(AppTest, ACallOrAPictureTimedPastTheEndOfTheRunIsWarnedOf) {
  const Outcome run = Probe({"--seconds", "1", "--call", "A#Counter.Increment", "--at", "1", "--call",
                             "A#Counter.Report", "--at", "1.5", "--watch", "A#Counter._count"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // A call that will never be made is only a warning, so the exit code stays 0. The call timed at
  // exactly 1 s is not warned of, since the last frame ends at that time.
  EXPECT_EQ(run.err, "airport: warning: --call A#Counter.Report --at 1.5 lies past --seconds 1: it will not be made "
                     "in this run\n");
  EXPECT_EQ(run.Watched("A#Counter._count").back()["value"], 1);  // the call at the last frame is made

  struct Case {
    std::vector<const char*> args;
    std::vector<std::string> warnings;
  };
  // These cases need no program: the options are parsed and checked for timing right here. What
  // ends the run decides the limit, which is --seconds, a --screenshot, or nothing at all for a
  // window left open. A time equal to the limit still counts as inside it.
  const Case cases[] = {
      {{"--headless", "--call", "A#C.Go", "--at", "2"},
       {"--call A#C.Go --at 2 lies past --seconds 0: it will not be made in this run"}},
      {{"--headless", "--seconds", "2", "--call", "A#C.Go", "--at", "2"}, {}},
      {{"--call", "A#C.Go", "--at", "20"}, {}},  // a window without --seconds runs until it is closed
      {{"--seconds", "10", "--call", "A#C.Go", "--at", "20"},
       {"--call A#C.Go --at 20 lies past --seconds 10: it will not be made in this run"}},
      {{"--screenshot", "a.png", "--at", "2", "--call", "A#C.Go", "--at", "3", "--call", "A#C.Stop", "--at", "1"},
       {"--call A#C.Go --at 3 lies past the --screenshot's --at 2: it will not be made in this run"}},
      {{"--screenshot", "a.png", "--at", "3", "--seconds", "2"},
       {"--screenshot a.png --at 3 lies past --seconds 2: the window closes first; the picture will not be drawn"}},
  };
  for (const Case& c : cases) {
    // The list holds the options alone, without a program name in front. Parsing does not need the
    // scene, so the made-up names in the calls cause no error here.
    const ParsedOptions parsed = ParseOptions(c.args);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(TimingWarnings(parsed.options), c.warnings) << c.args.size();
  }
}

TEST_F(AppTest, TracePrintsDesignEventsLogLinesAndCalls) {
  const Outcome run = Probe({"--seconds", "0.5", "--trace", "--call", "A#Counter.Increment", "--at", "0.2", "--call",
                         "A#Counter.Report", "--at", "0.2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<Json> lines = run.JsonLines();
  // The summary has no frame of its own to check and would not match the expected list.
  lines.pop_back();  // the summary
  for (Json& line : lines) {
    // Both calls are due at 0.2 s, which is frame 12. The frame is checked and then removed
    // together with the time, so that the comparison below is about content and order only.
    EXPECT_EQ(line["frame"], 12) << line;
    line.erase("time");
    line.erase("frame");
  }
  // The line of a call comes after whatever the operation itself printed: Report first logs the
  // count and sends its event, and only then is the call to it listed.
  EXPECT_EQ(lines, (std::vector<Json>{Json{{"call", "A#Counter.Increment"}}, Json{{"log", "count 1"}},
                                      Json{{"event", "Probe:Report"}, {"value", 1}},
                                      Json{{"call", "A#Counter.Report"}}}));
  // The design event also reached the analytics file.
  const Json sent = Json::parse(ReadFile(saveDir / "analytics.jsonl"));
  EXPECT_EQ(sent["event"], "Probe:Report");
}

// The `build/airport ...` commands of a document: the lines that start with one (its code
// blocks) and its inline code spans that hold one.
std::vector<std::string> DocumentedCommands(const std::string& text) {
  constexpr std::string_view kProgram = "build/airport";
  // The name must be followed by a space or by the end of the text; otherwise build/airport_probe,
  // which merely starts the same way, would be taken for a command.
  auto isCommand = [kProgram](std::string_view s) {
    return s.starts_with(kProgram) && (s.size() == kProgram.size() || s[kProgram.size()] == ' ');
  };
  std::vector<std::string> commands;
  for (const std::string& line : Lines(text)) {
    // On a blank line the search finds nothing and returns the largest possible position. The min
    // turns that into the line's length, which gives an empty view, where the raw value would make
    // substr throw.
    const std::string_view trimmed = std::string_view(line).substr(std::min(line.find_first_not_of(' '), line.size()));
    if (isCommand(trimmed)) {
      // A line that starts with the program is one command up to its end, so it is not searched
      // for backticks as well.
      commands.emplace_back(trimmed);
      continue;
    }
    // Backticks are taken in pairs within one line. In "use `ls` or `build/airport --help`" the
    // first span is no command and the second is added. A backtick without a partner ends the
    // search of that line.
    for (std::size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open + 1)) {
      const std::size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string_view span = std::string_view(line).substr(open + 1, close - open - 1);
      if (isCommand(span)) commands.emplace_back(span);
      // The closing backtick is skipped, so that it is not read as the opening of the text between
      // two spans.
      open = close;
    }
  }
  return commands;
}

// The words of a command as a shell splits them, or nothing if it needs more of a shell than plain
// words and quotes (pipes, variables, escapes, globs, comments).
std::optional<std::vector<std::string>> SplitCommand(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (const char c : command) {
    if (quote) {
      // Inside quotes everything but the matching quote is literal, spaces and the other kind of
      // quote included. No escapes are handled, and a dollar sign within double quotes is kept as
      // it is.
      if (c == quote) quote = 0; else word += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      // A quote begins a word even if nothing stands between the quotes, so '' gives an empty word
      // instead of vanishing.
      inWord = true;
    } else if (c == ' ') {
      // The word is moved out and left empty in one step. A run of several spaces adds nothing,
      // because a word has to have begun.
      if (inWord) words.push_back(std::exchange(word, {}));
      inWord = false;
    } else if (std::string_view("|&;<>$`\\*?(){}~").find(c) != std::string_view::npos || (c == '#' && !inWord)) {
      // A # is refused only where a word would begin, since a shell reads a comment there. Within
      // a word it is plain text, which NODE/PATH#TYPE depends on.
      return std::nullopt;
    } else {
      word += c;
      inWord = true;
    }
  }
  // A quote that is never closed would make a shell wait for more input, so it is no complete
  // command.
  if (quote) return std::nullopt;
  if (inWord) words.push_back(word);
  return words;
}

// Every command of the two documents runs headless on the shipped scene with a save folder of its
// own, says nothing on stderr, and each of its watches shows a value.
TEST_F(AppTest, EveryDocumentedCommandWorksOnTheShippedScene) {
  int run = 0;
  for (const char* document : {AIRPORT_README, AIRPORT_SCENES_README}) {
    for (const std::string& command : DocumentedCommands(ReadFile(document))) {
      SCOPED_TRACE(std::string(document) + ": " + command);
      std::optional<std::vector<std::string>> words = SplitCommand(command);
      ASSERT_TRUE(words) << "a documented command is plain words and quotes";
      // The first word is the program's path as the document writes it. It is dropped, because the
      // built program is started in its place; the command was found by that word, so there is
      // always one.
      std::vector<std::string> args(words->begin() + 1, words->end());
      if (std::ranges::find(args, "--screenshot") != args.end()) {
        std::printf("skipped, it draws in the window: %s\n", command.c_str());
        continue;
      }
      // The documents show commands that open a window, and a test has none to offer.
      if (std::ranges::find(args, "--headless") == args.end()) args.insert(args.begin(), "--headless");
      // A fresh folder for each command keeps the progress of one from changing the start of
      // another. The counter also tells at the end how many commands were really run, as skipped
      // ones do not raise it.
      const std::string ownSave = (temp.Path() / ("docs" + std::to_string(run++))).string();
      // A save folder given in the document has its value replaced in place, so that running the
      // documents writes nothing outside the test's own folder.
      if (auto given = std::ranges::find(args, "--save-dir"); given != args.end() && given + 1 != args.end())
        given[1] = ownSave;
      else
        args.insert(args.end(), {"--save-dir", ownSave});

      // It runs in the source folder so that relative paths in the documents, such as those of
      // scenes, lead where a reader of the documents would expect.
      const Outcome outcome = Start(AIRPORT_BIN, args, AIRPORT_SOURCE_DIR);
      EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
      EXPECT_EQ(outcome.err, "");
      for (auto watch = std::ranges::find(args, "--watch"); watch != args.end() && watch + 1 != args.end();
           watch = std::find(watch + 1, args.end(), "--watch")) {
        const std::vector<Json> values = outcome.Values(watch[1]);
        // A watch on a copy of a template may read null until the copy appears, so one value that
        // is not null is enough. A watch that stays null for the whole run fails here.
        EXPECT_TRUE(std::ranges::any_of(values, [](const Json& v) { return !v.is_null(); })) << watch[1];
      }
    }
  }
  // If the documents or the search for commands changed so that nothing was found, the loops above
  // would pass without testing anything.
  EXPECT_GE(run, 10);  // the documents' commands were found
}

TEST_F(AppTest, BadInputsAreRefusedWithOneLineWithoutWaitingOrTouchingTheSave) {
  const fs::path pipe = temp.Path() / "pipe";
  // Opening a pipe for reading blocks until someone opens it for writing. A program that opened it
  // without looking at the kind of file first would hang until Finish gives up on it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // nobody writes to it
  const fs::path huge = temp.Path() / "huge";
  testing::WriteFileBytes(huge, "0 down 0.5 0.5\n");
  // The limit is 64 times 1048576 = 67108864 bytes, and this is one byte more. The first line is a
  // valid script, so nothing but the size can be the reason for the refusal.
  fs::resize_file(huge, (64 << 20) + 1);
  const fs::path twoScenes = temp.Path() / "two.json";
  // The length is given because a text built from a plain literal would end at the NUL. The first
  // object takes 13 characters, so the NUL stands in column 14, as the expected message says.
  testing::WriteFileBytes(twoScenes, std::string("{\"nodes\": []}\0{\"nodes\": [{\"name\": \"B\"}]}", 38));
  const fs::path fastWalker = temp.Path() / "fast.json";
  // The number fits in a float, so it passes as a number and has to be stopped by the range of the
  // field.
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
    // The case's own options come last. With --seconds 1 a file that was wrongly accepted would
    // lead to a short run and a failed check, not to an endless one.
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
  // SQLite is told that the file will not change, so it takes no locks and makes no helper files
  // beside it. Checks on the folder's contents afterwards still see what the program left there.
  const std::string uri = "file:" + file.string() + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(select) == SQLITE_ROW) value = static_cast<float>(sqlite3_column_double(select, 0));
    sqlite3_finalize(select);
  }
  // The handle is closed even when opening failed, because SQLite usually hands one out in that
  // case too. Closing a null handle does nothing.
  sqlite3_close(db);
  return value;
}

// The order in which a folder is listed is not defined, so the names are sorted to make two
// listings comparable.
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
  // Everyone needs the right to pass through the temporary folder, or the program running as
  // nobody could not reach the save. The save folder is made in advance and handed to nobody, so
  // that its permissions bind the program even when the tests run as root.
  LongRunTest() {
    // The save belongs to whoever runs the game.
    fs::permissions(temp.Path(), fs::perms(0755));
    fs::create_directories(saveDir);
    if (RunningAsRoot()) {
      EXPECT_EQ(chown(saveDir.c_str(), kNobody, kNobody), 0);
    }
  }
  // Puts a known save in place: the 50 of a first run plus the 50 of the call makes 100. It runs
  // as the same user as the long run that follows, so that the files belong to the one who will
  // have to write them.
  void SaveCash() {
    const std::vector<std::string> args = GameArgs("cash.json", {"--seconds", "0.1", "--call", "UI#UIManager.SpawnDummyCash"});
    const Outcome first = Finish(Launch(AIRPORT_BIN, args, true));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(StoredFloat(store, "Cash_Main"), 100.0f);
  }
  // Its first call has no --at and so is made in the first frame, which brings the saved 100 to
  // 150. The second, at 0.1 s, makes the probe log its count, and a test can wait for that "count
  // 0" to know that the cash has already changed.
  pid_t LaunchLongRun() {
    return Launch(AIRPORT_PROBE,
                  {"--headless", "--scene", (kFixtures / "cash_probe.json").string(), "--save-dir", saveDir.string(),
                   "--seconds", "1000000", "--watch", kCash, "--call", "UI#UIManager.SpawnDummyCash", "--call",
                   "A#Counter.Report", "--at", "0.1"},
                  true);
  }
  // Waits until the run's stderr holds `text`, for at most 20 s.
  bool SaysOnStderr(const std::string& text) {
    // 4000 tries 5 ms apart make up the 20 s. The file is read whole each time, so text that is
    // only half written at one try is found at a later one.
    for (int i = 0; i < 4000; ++i) {
      if (ReadFile(temp.Path() / "stderr").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  static constexpr const char* kCash = "Assets/Cash#ResourceDataScriptable._value";
  // Derived from the base class's path, which is ready by the time this member is initialised. It
  // is just a name: the file appears with the first save.
  const fs::path store = saveDir / "progress.sqlite";
};

class InterruptedRun : public LongRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedRun, SavesPrintsItsSummaryAndExitsWith128PlusTheSignal) {
  SaveCash();
  const pid_t pid = LaunchLongRun();
  // The signal is held back until the run has reported from inside the frame loop; sent earlier,
  // it could arrive during loading and test something else.
  ASSERT_TRUE(SaysOnStderr("count 0"));
  kill(pid, GetParam());
  const Outcome run = Finish(pid);
  // The codes are 130 for SIGINT and 143 for SIGTERM. They have to come from an ordinary exit, as
  // Finish gives -1 for a program that the signal itself ended.
  EXPECT_EQ(run.exitCode, 128 + GetParam()) << run.err;
  const Json summary = run.Summary();
  EXPECT_EQ(summary["interrupted"], true);
  EXPECT_LT(summary["game_seconds"].get<double>(), 1000000.0);
  EXPECT_GE(summary["game_seconds"].get<double>(), 0.1);
  EXPECT_EQ(StoredFloat(store, "Cash_Main"), 150.0f);
  // SQLite removes the write-ahead log when the last connection closes properly, so a log left
  // behind would mean that the store was cut off.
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
  // A read-only folder keeps its execute bits, since without them the save could not even be
  // reached for reading. With the folder protected no file can be made beside the save; with the
  // file protected the save itself cannot be written.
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
  // The listing and the bytes are taken before the protection and the long run, as the state that
  // must not change while saving is impossible.
  const std::vector<std::string> files = FolderEntries(saveDir);
  const std::string bytes = ReadFile(store);
  Protect(true);

  const pid_t pid = LaunchLongRun();
  ASSERT_TRUE(SaysOnStderr("count 0"));
  EXPECT_EQ(ReadFile(store), bytes);
  EXPECT_EQ(FolderEntries(saveDir), files) << "nothing moved aside, no journal made";
  const std::string said = ReadFile(temp.Path() / "stderr");
  EXPECT_NE(said.find("Progress store: " + store.string() + " can be read but not written"), std::string::npos) << said;
  // A save that can be read but not written must not be treated as a damaged one, or the player
  // would be given a new game.
  EXPECT_EQ(said.find("unreadable"), std::string::npos) << said;

  Protect(false);
  // Waiting for this message before the signal shows that saving resumed during play. Otherwise
  // the flush at the end could be what wrote the 150, and the test would not notice.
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
  // This connection plays another program that holds the write lock. In WAL mode readers are not
  // blocked by it, so the session can load the progress but cannot write it. The table is made in
  // advance because the store cannot create one while the lock is held.
  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &lock), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(lock,
                         "PRAGMA journal_mode = WAL;"
                         "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
                         "BEGIN IMMEDIATE",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Declared outside the inner block, so that the component types outlive the session that uses
  // them.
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
    // This makes sure that the write really failed and is waiting to be tried again. Without the
    // check the test would pass even if the lock had stopped nothing.
    EXPECT_EQ(session.Progress().SavingState(), Saving::Retrying);
    // The lock goes away just before the session does. The block then ends at once, and the
    // session's destructor has to write what was kept back: the 50 of a first run.
    sqlite3_exec(lock, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(lock);
  }  // within the first wait between tries: only the last flush can save
  EXPECT_EQ(StoredFloat(file, "Cash_Main"), 50.0f);
}

TEST_F(AppTest, CashStoredAsNoNumberReadsAsTheFirstRunsCash) {
  fs::create_directories(saveDir);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((saveDir / "progress.sqlite").c_str(), &db), SQLITE_OK);
  // The row says float but holds NULL, a value that SQLite would hand out as the number 0. Reading
  // it as 0 would leave the player without the starting cash.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
                         "INSERT INTO progress VALUES ('Cash_Main', 'float', NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  const std::string watch = "Assets/Cash#ResourceDataScriptable._value";
  const Outcome run = Game("cash.json", {"--watch", watch});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Watched(watch).at(0)["value"], 50);
  EXPECT_EQ(run.err, "Progress store: row \"Cash_Main\" (kind \"float\") holds no finite number; read as absent\n");
  // The row has been replaced by a proper number, so the next run starts without the warning.
  EXPECT_EQ(StoredFloat(saveDir / "progress.sqlite", "Cash_Main"), 50.0f);
}

// The game's progress reports reach --trace and the analytics file in the save folder; a unique
// progression is sent by the first run only, and a progression note is a log line, never sent.
TEST_F(AppTest, ProgressReportsReachTheTraceAndTheAnalyticsFileOncePerInstall) {
  // One list for each run, in this order. Both runs make the same three calls on the same save
  // folder; only the first may report the unique progression, because the save remembers that it
  // was sent.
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
      // The lines of the calls and the summary are left out, so that the lists above name just
      // what the reports themselves printed.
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
  // Both runs append to the same file: two events from the first and one from the second. The
  // notes are missing here although they were traced.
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
  // The opening fence with its newline is 8 characters long, so the search for the closing one
  // starts behind it, and the same 8 are left out of the text handed to the loader.
  const std::size_t end = readme.find("```", start + 8);
  ComponentRegistry registry;
  RegisterComponentTypes(registry);
  World world;
  const SceneLoadResult result = LoadScene(world, registry, readme.substr(start + 8, end - start - 8), "README.md");
  EXPECT_EQ(result.error, "");
  // The number of templates is checked too, since a scene that loads without an error could still
  // have lost a part of the example.
  EXPECT_EQ(result.scene.templates.size(), 2u);
}

}  // namespace
}  // namespace airport

namespace airport {
namespace {

// What the inspection tools can name: every value and operation of a type by a name of its own,
// and every value of every component of the shipped scene readable as JSON, in play.
TEST(InspectionDeclarations, NamesAreUniqueAndEveryValueOfTheShippedSceneReads) {
  ComponentRegistry registry;
  RegisterComponentTypes(registry);
  for (const auto& [name, type] : registry.Types()) {
    // Values and operations are kept in separate sets: a value may share its name with an
    // operation, but not with another value. The insert reports false for a name that is already
    // there.
    std::set<std::string> values, operations;
    for (const ValueInfo& value : type->values) EXPECT_TRUE(values.insert(value.name).second) << name << "." << value.name;
    for (const OperationInfo& op : type->operations) EXPECT_TRUE(operations.insert(op.name).second) << name << "." << op.name;
  }

  testing::TempDir temp;
  Options options;
  options.saveDir = temp.Path();
  GameSession session(options, registry);
  ASSERT_EQ(session.Start(), "");
  // Some frames are played first, so that values are read in the state the game gives them while
  // running, not just as the scene file set them.
  for (int frame = 0; frame < 30; ++frame) ASSERT_EQ(session.RunFrame(), "");
  int read = 0;
  ValueScratch scratch;
  // The function is handed to itself as an argument because a lambda has no name to call itself
  // by. The return type is written out since it cannot be deduced from a body that contains the
  // call.
  auto readAll = [&](auto& self, const Node& node) -> void {
    for (const auto& component : node.Components()) {
      for (const ValueInfo& value : component->Type().values) {
        std::string json;
        // Each value is turned into JSON before the next read is given the same scratch. The node
        // goes along as the place from which the value is seen.
        AppendValueJson(json, *value.type, value.read(*component, scratch), node);
        // The text is checked without throwing, so one bad value is reported with its path and the
        // walk goes on. A number such as NaN, written out as it is, would be caught here, as JSON
        // has no form for it.
        EXPECT_TRUE(Json::accept(json)) << node.Path() << "#" << component->Type().name << "." << value.name << ": " << json;
        ++read;
      }
    }
    for (const Node* child : node.Children()) self(self, *child);
  };
  for (const Node* root : session.GetWorld().Roots()) readAll(readAll, *root);
  // Templates are not among the roots, so they need a walk of their own to have their components
  // covered.
  for (const Node* root : session.GetWorld().Templates()) readAll(readAll, *root);
  // A floor well below what a full scene holds, so that a walk that reached only a few nodes does
  // not pass unnoticed.
  EXPECT_GT(read, 1000);
}

TEST(PointerScript, ReadsStepsAndNamesTheLineOfAMistake) {
  std::vector<PointerStep> steps;
  // One script covers what the format allows: a comment, an empty line, spaces in front and
  // behind, a tab between words, and a last line without a newline. Two steps share the time 0.5,
  // which is fine, since only going back is an error.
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
    // A fresh list for each case, because only the message matters here and the steps read before
    // the mistake should not pile up.
    std::vector<PointerStep> ignored;
    EXPECT_EQ(ParsePointerScript(c.script, "s.txt", ignored), c.message) << c.script;
  }
}

}  // namespace
}  // namespace airport
