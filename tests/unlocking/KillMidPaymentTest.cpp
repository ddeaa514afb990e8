// A payment cut short by a kill of the process: every step saves the lower price and the lower
// cash in the same frame, so what the next run reads is always a whole number of steps, with
// never cash taken without the price lowered, nor a spot opened that was not paid.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "app/GameSession.h"
#include "app/Options.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/XPResourceData.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "platform/store/DataFolder.h"
#include "tests/store/TempDir.h"
#include "tests/support/GameRegistry.h"

namespace airport {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr float kPrice = 1000000.0f;  // paid 1 at a step, a step every few frames: never done here
constexpr float kCash = 2000000.0f;
const fs::path kScene = fs::path(AIRPORT_UNLOCKING_FIXTURES) / "spot.json";

Options RunOptions(const fs::path& save, bool firstRun) {
  Options options;
  options.headless = true;
  options.scene = kScene;
  options.saveDir = save;
  if (firstRun) options.stores.push_back({"Cash_Main", StoreValue{kCash}});
  return options;
}

// A float of the progress file as it stands on disk, read as another program would.
std::optional<double> StoredFloat(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  std::optional<double> value;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_double(select, 0);
      sqlite3_finalize(select);
    }
  }
  sqlite3_close(db);
  return value;
}

// A run of the game in a child process that pays the spot the player stands on until killed.
pid_t StartPaying(const fs::path& save, bool firstRun) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const Options options = RunOptions(save, firstRun);
  GameSession session(options, testing::GameRegistry());
  if (!session.Start().empty()) _exit(2);
  while (session.RunFrame().empty()) {
  }
  _exit(3);
}

TEST(KillMidPayment, TheNextRunReadsWholeStepsPaidFromTheCounterAndTheSpotStillLocked) {
  testing::TempDir temp;
  const fs::path save = temp.Path() / "save";
  const fs::path file = DataFolder(save).ProgressFile();
  float lastPrice = kPrice;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const pid_t child = StartPaying(save, round == 0);
    ASSERT_GT(child, 0);
    // Once it has paid a step of this run, let it pay on for a while, then kill it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (StoredFloat(file, "Unlocker_Unlocker_Spot").value_or(kPrice) >= lastPrice &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 17 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was still paying when it was killed";

    Options options = RunOptions(save, false);
    GameSession reopened(options, testing::GameRegistry());
    ASSERT_EQ(reopened.Start(), "");
    World& world = reopened.GetWorld();
    const float price = world.FindByPath("Spot")->GetComponent<PlaceUnlocker>()->CurrentUnlockingPrice();
    const float cash = world.FindByPath("Assets/Cash")->GetComponent<ResourceDataScriptable>()->Value();
    EXPECT_LT(price, lastPrice) << "this run paid and kept some steps";
    EXPECT_GT(price, 0.0f) << "killed before the end";
    EXPECT_EQ(price, std::floor(price)) << "whole steps of 1";
    EXPECT_EQ(cash + (kPrice - price), kCash) << "every step paid came off the counter, and no more";
    EXPECT_EQ(world.FindByPath("Assets/Stars")->GetComponent<XPResourceData>()->Value(), 0) << "not opened";
    lastPrice = price;
  }
}

}  // namespace
}  // namespace airport
