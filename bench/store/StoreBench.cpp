// What a frame's save costs: Store::Flush of 10 changed keys against a bare SQLite transaction of
// the same 10 upserts (prepared statements, WAL, synchronous NORMAL). The store's budget is 1.5x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"

namespace airport {
namespace {

constexpr int kChangedKeys = 10;

std::array<std::string, kChangedKeys> MakeKeys() {
  std::array<std::string, kChangedKeys> keys;
  for (int i = 0; i < kChangedKeys; ++i) keys[i] = "Unlocker_Unlocker_Spot" + std::to_string(i);
  return keys;
}
const std::array<std::string, kChangedKeys> kKeys = MakeKeys();

// The same file, table and statements as the store, driven by hand.
class BareTransaction {
public:
  explicit BareTransaction(const std::filesystem::path& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL,"
                 " kind TEXT NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO progress (key, kind, value) VALUES (?1, ?2, ?3)"
                       " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert_, nullptr);
    sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr);
  }
  ~BareTransaction() {
    sqlite3_finalize(begin_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(commit_);
    sqlite3_close(db_);
  }

  void Run(float value) {
    Step(begin_);
    for (int i = 0; i < kChangedKeys; ++i) {
      sqlite3_bind_text(upsert_, 1, kKeys[i].data(), static_cast<int>(kKeys[i].size()), SQLITE_STATIC);
      sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
      sqlite3_bind_double(upsert_, 3, value + static_cast<float>(i));
      Step(upsert_);
    }
    Step(commit_);
  }

private:
  static void Step(sqlite3_stmt* statement) {
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

// A frame of the game as the store sees it: ten values change, then the end-of-frame flush.
class StoreFrame {
public:
  explicit StoreFrame(const std::filesystem::path& path) : store_(Store::OpenFile(path, log_)) {}

  void Run(float value) {
    for (int i = 0; i < kChangedKeys; ++i) store_.SetFloat(kKeys[i], value + static_cast<float>(i));
    if (!store_.Flush()) throw std::runtime_error("flush failed");
  }

private:
  DebugLog log_;
  Store store_;
};

void BM_BareTransaction(benchmark::State& state) {
  testing::TempDir dir;
  BareTransaction bare(dir.Path() / "bare.sqlite");
  float value = 0.0f;
  for (auto _ : state) bare.Run(value += 1.0f);
}
BENCHMARK(BM_BareTransaction)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreFlush(benchmark::State& state) {
  testing::TempDir dir;
  StoreFrame frame(dir.Path() / "progress.sqlite");
  float value = 0.0f;
  for (auto _ : state) frame.Run(value += 1.0f);
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both, interleaved in one loop so that disk and cache state are shared; the ratio counter is
// the store's cost over the bare transaction's.
void BM_StoreFlushOverBare(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  testing::TempDir dir;
  BareTransaction bare(dir.Path() / "bare.sqlite");
  StoreFrame frame(dir.Path() / "progress.sqlite");
  Clock::duration bareTime{}, storeTime{};
  float value = 0.0f;
  for (auto _ : state) {
    value += 1.0f;
    const Clock::time_point start = Clock::now();
    bare.Run(value);
    const Clock::time_point middle = Clock::now();
    frame.Run(value);
    const Clock::time_point end = Clock::now();
    bareTime += middle - start;
    storeTime += end - middle;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bareTime).count() / iterations;
  state.counters["store_us"] = std::chrono::duration<double, std::micro>(storeTime).count() / iterations;
  state.counters["ratio"] = std::chrono::duration<double>(storeTime).count() /
                            std::chrono::duration<double>(bareTime).count();
}
BENCHMARK(BM_StoreFlushOverBare)->Unit(benchmark::kMicrosecond)->UseRealTime();

// While saving fails (here another connection holds the write lock), a frame's flush mostly only
// sees that the wait before the next try has not passed; each try opens a new connection and fails.
class LockedStore {
public:
  explicit LockedStore(const std::filesystem::path& path) : store_(Store::OpenFile(path, log_)) {
    sqlite3_open(path.c_str(), &lock_);
    sqlite3_exec(lock_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    store_.SetFloat(kKeys[0], 1.0f);
    if (store_.Flush() || store_.SavingState() != Saving::Retrying) throw std::runtime_error("the lock did not hold");
  }
  ~LockedStore() {
    sqlite3_exec(lock_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(lock_);
  }
  bool Frame(float value, Store::Retry retry) {
    store_.SetFloat(kKeys[0], value);
    return store_.Flush(retry);
  }

private:
  DebugLog log_;
  Store store_;
  sqlite3* lock_ = nullptr;
};

void BM_FlushWhileSavingFails(benchmark::State& state) {
  testing::TempDir dir;
  LockedStore store(dir.Path() / "progress.sqlite");
  float value = 0.0f;
  for (auto _ : state) benchmark::DoNotOptimize(store.Frame(value += 1.0f, Store::Retry::AfterWait));
}
BENCHMARK(BM_FlushWhileSavingFails)->Unit(benchmark::kNanosecond)->UseRealTime();

void BM_FailedTryToSave(benchmark::State& state) {
  testing::TempDir dir;
  LockedStore store(dir.Path() / "progress.sqlite");
  float value = 0.0f;
  for (auto _ : state) benchmark::DoNotOptimize(store.Frame(value += 1.0f, Store::Retry::Now));
}
BENCHMARK(BM_FailedTryToSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
