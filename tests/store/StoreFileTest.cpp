/*
 * Exercises the store against real SQLite files: what survives a reopen, which rows read as
 * absent, when a file is moved aside, and how failed saves are retried. The fixture gives a test
 * its own folder, a path inside it and a log whose lines are recorded, so log output is checked
 * along with the data. Files that the store wouldn't write itself are made by hand before opening.
 * The retry tests replace the clock with a global variable, so they move time forward without
 * sleeping.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <limits>
#include <regex>

#include "platform/core/DebugLog.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"
#include "tests/store/WriteLock.h"

namespace airport {
namespace {

using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The file format the store writes, for tests that make files by hand.
constexpr const char* kSchema =
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";

// Creates the database file if it is missing but not its folder, so callers create the parent
// directory first. The ASSERT returns from this helper only; the calling test goes on.
void RunSql(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(result, SQLITE_OK) << (error ? error : "");
  // SQLite allocates the message, so it must be released with sqlite3_free, which accepts the null
  // left by a successful run.
  sqlite3_free(error);
  sqlite3_close(db);
}

class StoreFileTest : public ::testing::Test {
protected:
  // Runs before a test body opens a store, so lines logged during opening are recorded too.
  StoreFileTest() { log.Attach(sink); }

  Store Open() { return Store::OpenFile(path, log); }

  // Files in the data folder other than the store itself.
  std::vector<std::filesystem::path> AsideFiles() const {
    // Companion files of a moved store carry the same marker in their names and are found too, so
    // a count of one also shows that no -wal or -shm file was moved.
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
        found.push_back(entry.path());
    // Directory iteration has no set order. Sorting puts a name before the longer names that start
    // with it, so the main file comes ahead of its "-shm" and "-wal" files.
    std::sort(found.begin(), found.end());
    return found;
  }

  // Must stay ahead of path, whose initializer uses it. Members are destroyed in reverse order, so
  // the folder goes last.
  TempDir dir;
  // A folder that does not exist yet: opening creates it.
  std::filesystem::path path = dir.Path() / "data" / "airport" / "progress.sqlite";
  // Declared before log so that it is destroyed after the log attached to it.
  RecordingLogSink sink;
  DebugLog log;
};

// Unusual keys and values, to show that nothing is built into SQL text and nothing is lost.
const std::vector<std::pair<std::string, StoreValue>>& EveryKindOfValue() {
  // The nul case passes its length, 3, because a plain C string would end after "a". The unicode
  // literal is split before "e", which would otherwise be read as another hex digit of \x9f.
  static const std::vector<std::pair<std::string, StoreValue>> values = {
      {"int zero", std::int32_t{0}},
      {"int min", std::numeric_limits<std::int32_t>::min()},
      {"int max", std::numeric_limits<std::int32_t>::max()},
      {"float fraction", 0.1f},
      {"float negative", -2.5f},
      {"float huge", 3.0e38f},
      {"float negative zero", -0.0f},
      {"string empty", std::string()},
      {"string sql", std::string("it's \"quoted\"'); DROP TABLE progress;--")},
      {"string unicode", std::string("Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80")},
      {"string with nul", std::string("a\0b", 3)},
      {"'); DELETE FROM progress; --", std::int32_t{7}},
      {"", std::string("empty key")},
      {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", 1.5f},
  };
  return values;
}

// Floats are compared by their bits, because == calls -0.0f and 0.0f equal and would hide a lost
// sign. The index check comes first, so std::get<float>(b) can't throw.
bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* real = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*real) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Only the kind of the last argument matters: it selects the getter. The defaults -1, -1.0f and
// "<missing>" don't occur in EveryKindOfValue, so a lost row can't pass for a value read back.
StoreValue ReadAs(const Store& store, const std::string& key, const StoreValue& like) {
  if (std::holds_alternative<std::int32_t>(like)) return store.GetInt(key, -1);
  if (std::holds_alternative<float>(like)) return store.GetFloat(key, -1.0f);
  return store.GetString(key, "<missing>");
}

TEST_F(StoreFileTest, ReopeningReadsBackEveryValueOfEachKind) {
  {
    // The inner block destroys this store before the reopen, so the values below can come only
    // from the file.
    Store store = Open();
    for (const auto& [key, value] : EveryKindOfValue()) {
      if (const auto* number = std::get_if<std::int32_t>(&value)) store.SetInt(key, *number);
      if (const auto* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
      if (const auto* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
    }
    ASSERT_TRUE(store.Flush());
  }
  Store reopened = Open();
  for (const auto& [key, value] : EveryKindOfValue())
    EXPECT_TRUE(SameValue(ReadAs(reopened, key, value), value)) << key;
  EXPECT_TRUE(sink.lines.empty());
}

// A row that holds no value of its kind, written by the game (a float that is not a number) or
// found in the file: it reads as absent, said once on the log, and the rest of the progress stays.
struct AbsentRowCase {
  const char* name;
  // A plain function pointer: the lambdas in the case lists convert to it because they capture
  // nothing.
  void (*make)(const std::filesystem::path& path);
  const char* key;
  const char* reason;  // part of the log line
};

// The row text is pasted into the statement and so brings its own parentheses and quotes. The
// value column has no declared type, so SQLite keeps text, null or a large integer as written,
// whatever the kind column says. The Stack_Player row is the healthy neighbour that must survive.
void InsertRow(const std::filesystem::path& path, const std::string& row) {
  RunSql(path, std::string(kSchema) + "; INSERT INTO progress VALUES ('Stack_Player', 'int', 12);" +
                   "INSERT INTO progress VALUES " + row + ";");
}
void SaveFloat(const std::filesystem::path& path, float value) {
  // This log has no sink, so nothing said while the file is made counts towards the single line
  // the test expects.
  DebugLog quiet;
  Store store = Store::OpenFile(path, quiet);
  store.SetInt("Stack_Player", 12);
  store.SetFloat("Cash_Main", value);
  // Saving a float that isn't finite still succeeds; the value turns up as absent only at the next
  // open.
  ASSERT_TRUE(store.Flush());
}

class StoreFileAbsentRow : public StoreFileTest, public ::testing::WithParamInterface<AbsentRowCase> {};

TEST_P(StoreFileAbsentRow, ReadsAsAbsentWithOneLineAndKeepsTheRest) {
  std::filesystem::create_directories(path.parent_path());
  GetParam().make(path);

  Store store = Open();
  EXPECT_FALSE(store.HasKey(GetParam().key));
  EXPECT_EQ(store.GetFloat(GetParam().key, 50.0f), 50.0f);
  EXPECT_EQ(store.GetInt("Stack_Player", -1), 12);
  EXPECT_TRUE(AsideFiles().empty());
  // Exactly one line after both HasKey and GetFloat, so reading the bad row repeatedly adds no
  // more.
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_THAT(sink.lines[0], HasSubstr("row \"" + std::string(GetParam().key) + "\""));
  EXPECT_THAT(sink.lines[0], HasSubstr(GetParam().reason));
  EXPECT_THAT(sink.lines[0], HasSubstr("read as absent"));

  // Saving the key again replaces the row.
  store.SetFloat(GetParam().key, 60.0f);
  ASSERT_TRUE(store.Flush());
  // The first store is still open here, so this one sees the new value only because the flush put
  // it in the file.
  Store reopened = Open();
  EXPECT_EQ(reopened.GetFloat(GetParam().key, -1.0f), 60.0f);
  EXPECT_EQ(sink.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    , StoreFileAbsentRow,
    ::testing::Values(
        AbsentRowCase{"SavedNaN", [](const auto& p) { SaveFloat(p, std::numeric_limits<float>::quiet_NaN()); },
                      "Cash_Main", "holds no finite number"},
        AbsentRowCase{"SavedInfinity", [](const auto& p) { SaveFloat(p, -std::numeric_limits<float>::infinity()); },
                      "Cash_Main", "holds no finite number"},
        AbsentRowCase{"NullFloat", [](const auto& p) { InsertRow(p, "('Cash_Main', 'float', NULL)"); }, "Cash_Main",
                      "holds no finite number"},
        AbsentRowCase{"FloatBeyondAFloat", [](const auto& p) { InsertRow(p, "('Cash_Main', 'float', 1e300)"); },
                      "Cash_Main", "holds no finite number"},
        AbsentRowCase{"TextInAFloatRow", [](const auto& p) { InsertRow(p, "('Cash_Main', 'float', 'fifty')"); },
                      "Cash_Main", "holds a value of another type"},
        AbsentRowCase{"TextInAnIntRow", [](const auto& p) { InsertRow(p, "('Cash_Main', 'int', 'two')"); }, "Cash_Main",
                      "holds a value of another type"},
        AbsentRowCase{"IntOutOfRange", [](const auto& p) { InsertRow(p, "('Cash_Main', 'int', 5000000000)"); },
                      "Cash_Main", "holds an int out of range"},
        AbsentRowCase{"UnknownKind", [](const auto& p) { InsertRow(p, "('Cash_Main', 'double', 1.5)"); }, "Cash_Main",
                      "has an unknown kind"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreFileTest, AValueReadAsAnotherKindIsSaidOncePerKey) {
  Store store = Open();
  store.SetInt("Cash_Main", 75);
  EXPECT_EQ(store.GetFloat("Cash_Main", 50.0f), 50.0f);
  // A second mismatch on the same key, this time as a string, returns its default but adds no
  // line. The one line below therefore names the float read, which came first.
  EXPECT_EQ(store.GetString("Cash_Main", "none"), "none");
  // The failed reads leave the held value alone.
  EXPECT_EQ(store.GetInt("Cash_Main", 0), 75);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0], "Progress store: \"Cash_Main\" holds an int, not a float; read as absent");
}

TEST_F(StoreFileTest, LaterFlushesReplaceValuesAndKinds) {
  {
    Store store = Open();
    store.SetInt("Cash_Main", 50);
    store.SetInt("Stack_Player", 10);
    ASSERT_TRUE(store.Flush());
    // The row already exists in the file with kind int, so this flush must replace both its kind
    // and its value.
    store.SetFloat("Cash_Main", 75.5f);
    store.SetInt("Stack_Player", 12);
    ASSERT_TRUE(store.Flush());
  }
  Store reopened = Open();
  EXPECT_EQ(reopened.GetInt("Cash_Main", -1), -1);  // no longer an int
  EXPECT_EQ(reopened.GetFloat("Cash_Main", -1.0f), 75.5f);
  EXPECT_EQ(reopened.GetInt("Stack_Player", -1), 12);
}

// A file that is not a store we can read, made by hand.
struct UnreadableCase {
  const char* name;
  void (*make)(const std::filesystem::path& path);
  const char* reason;  // part of the log line
};

void MakeGarbage(const std::filesystem::path& path) {
  std::string bytes;
  // The bytes start 11, 48, 85, while a SQLite file starts with the letter S, which is 83, so the
  // header can't match.
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  WriteFileBytes(path, bytes);
}
// A valid database with the right table name, so only a check of the columns can reject it.
void MakeWrongColumns(const std::filesystem::path& path) {
  RunSql(path, "CREATE TABLE progress (key TEXT PRIMARY KEY, amount INTEGER);"
               "INSERT INTO progress VALUES ('Cash_Main', 50);");
}
// Also a valid database, but it belongs to something else: the store must not add its own table to
// it.
void MakeForeignTable(const std::filesystem::path& path) {
  RunSql(path, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('ann');");
}
// A real store whose table pages are overwritten, as a failing disk would leave it.
void MakeDamagedPages(const std::filesystem::path& path) {
  std::string sql = std::string(kSchema) + ";";
  // 400 values of 40 characters take at least 16000 bytes, more than the 12288 the size check
  // below asks for. One transaction around them saves a commit per row.
  for (int i = 0; i < 400; ++i)
    sql += "INSERT INTO progress VALUES ('key" + std::to_string(i) + "', 'string', '" +
           std::string(40, 'x') + "');";
  RunSql(path, "BEGIN;" + sql + "COMMIT;");
  std::string bytes = ReadFileBytes(path);
  ASSERT_GT(bytes.size(), 3u * 4096u);
  // The first 4096 bytes, which hold the file header, stay intact. The file still looks like a
  // database, and the damage is found by the integrity check instead.
  for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 13);
  WriteFileBytes(path, bytes);
}

class StoreFileUnreadable : public StoreFileTest,
                            public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(StoreFileUnreadable, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
  std::filesystem::create_directories(path.parent_path());
  GetParam().make(path);
  // Read before opening, because opening moves this file away.
  const std::string original = ReadFileBytes(path);

  {
    Store store = Open();
    // The WrongColumns file does hold a Cash_Main row; nothing is carried over from a rejected
    // file.
    EXPECT_FALSE(store.HasKey("Cash_Main"));
    store.SetFloat("Cash_Main", 60.0f);
    EXPECT_TRUE(store.Flush());
  }

  const std::vector<std::filesystem::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                               std::regex(R"(progress\.sqlite\.corrupt-\d{8}-\d{6})")))
      << aside[0];
  EXPECT_EQ(ReadFileBytes(aside[0]), original);

  ASSERT_EQ(sink.lines.size(), 1u);
  // The reason can include text from SQLite, yet the whole report has to fit on one log line.
  EXPECT_EQ(sink.lines[0].find('\n'), std::string::npos);
  EXPECT_THAT(sink.lines[0], HasSubstr(path.string() + " is unreadable ("));
  EXPECT_THAT(sink.lines[0], HasSubstr(GetParam().reason));
  EXPECT_THAT(sink.lines[0], HasSubstr("moved it to " + aside[0].string()));
  EXPECT_THAT(sink.lines[0], HasSubstr("started a fresh store"));

  Store reopened = Open();
  EXPECT_EQ(reopened.GetFloat("Cash_Main", -1.0f), 60.0f);
  // The fresh file opens normally, so the second open moves nothing and logs nothing.
  EXPECT_EQ(sink.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    , StoreFileUnreadable,
    ::testing::Values(
        UnreadableCase{"GarbageBytes", MakeGarbage, "not a database"},
        UnreadableCase{"WrongColumns", MakeWrongColumns, "table progress has columns key (key), amount"},
        UnreadableCase{"ForeignTable", MakeForeignTable, "unexpected table \"players\""},
        UnreadableCase{"DamagedPages", MakeDamagedPages, "integrity check failed: "}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreFileTest, UnreadableFileMovesWithItsCompanionFiles) {
  std::filesystem::create_directories(path.parent_path());
  MakeGarbage(path);
  // SQLite finds these files by adding a suffix to the database name. Left behind, they would be
  // taken as belonging to the fresh store.
  const std::filesystem::path wal = path.native() + "-wal";
  const std::filesystem::path shm = path.native() + "-shm";
  WriteFileBytes(wal, "old wal bytes");
  WriteFileBytes(shm, "old shm bytes");

  Store store = Open();

  const std::filesystem::path aside = AsideFiles().front();  // sorted: the main file first
  EXPECT_EQ(ReadFileBytes(aside.native() + "-wal"), "old wal bytes");
  // SQLite rebuilds the shared-memory index on open; it holds no data of its own.
  EXPECT_TRUE(std::filesystem::exists(aside.native() + "-shm"));
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_THAT(sink.lines[0], HasSubstr("moved it (with its -wal and -shm files) to " + aside.string()));
}

// The time in the new name has a resolution of one second, so two moves in quick succession need
// different names or the second would replace the first.
TEST_F(StoreFileTest, AFileMovedAsideIsNeverOverwritten) {
  std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path, std::string(4096, 'a'));
  { Store first = Open(); }
  WriteFileBytes(path, std::string(4096, 'b'));  // within the same second, most likely
  { Store second = Open(); }

  const std::vector<std::filesystem::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {ReadFileBytes(aside[0]), ReadFileBytes(aside[1])};
  // Which file gets which name isn't part of the check, so the contents are sorted before
  // comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents[0], std::string(4096, 'a'));
  EXPECT_EQ(contents[1], std::string(4096, 'b'));
}

TEST_F(StoreFileTest, AFileThatCannotBeOpenedIsLeftAloneAndTheStoreRunsInMemory) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& path);
    std::filesystem::file_type type;
  };
  const Case cases[] = {
      {"a folder where the file should be", [](const auto& p) { std::filesystem::create_directories(p); },
       std::filesystem::file_type::directory},
      {"a pipe", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, std::filesystem::file_type::fifo},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left: mkfifo fails if the folder from the first case is still
    // at this path.
    std::filesystem::remove_all(path.parent_path());
    std::filesystem::create_directories(path.parent_path());
    sink.lines.clear();
    c.make(path);

    Store store = Open();
    EXPECT_EQ(store.SavingState(), Saving::Off) << c.what;
    store.SetInt("RoomLevel_A", 2);
    EXPECT_FALSE(store.Flush());  // not saved, and not said to be
    // The change stays in memory and stays marked as unsaved, while reads still return it.
    EXPECT_EQ(store.DirtyCount(), 1u);
    EXPECT_EQ(store.GetInt("RoomLevel_A", 0), 2);

    // The object at the path keeps its type, so it was neither deleted nor replaced by a database.
    EXPECT_EQ(std::filesystem::status(path).type(), c.type) << c.what;
    EXPECT_TRUE(AsideFiles().empty());
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_THAT(sink.lines[0], HasSubstr("cannot open " + path.string() + " (not a regular file)"));
    EXPECT_THAT(sink.lines[0], HasSubstr("progress will not be saved this run"));
  }
}


// The store's clock in the tests that follow.
double fakeNow = 0.0;
// Returns seconds. The time is a global shared by the tests below, so each sets it to 0 before
// opening its store.
double FakeClock() { return fakeNow; }

TEST_F(StoreFileTest, FailedFlushKeepsChangesAndRetriesAfterGrowingWaitsUntilItWorks) {
  fakeNow = 0.0;
  Store store = Store::OpenFile(path, log, &FakeClock);
  store.SetFloat("Cash_Main", 50.0f);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.SavingState(), Saving::Works);

  testing::WriteLock lock(path);
  store.SetFloat("Cash_Main", 80.0f);
  store.SetInt("RoomLevel_A", 1);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.SavingState(), Saving::Retrying);
  EXPECT_EQ(store.DirtyCount(), 2u);
  // A change made during the wait joins the two that failed, giving three to save at the next
  // success.
  store.SetString("UniqueProgressions", "Aw==|");
  fakeNow = 0.3;  // past the first wait of 0.25 s: tries, and fails again
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.DirtyCount(), 3u);
  ASSERT_EQ(sink.lines.size(), 1u);  // said once, not at every try
  EXPECT_THAT(sink.lines[0], HasSubstr("cannot save to " + path.string()));

  lock.Release();
  // The second failure came at 0.3, so the next try is due at 0.3 + 0.5 = 0.8.
  fakeNow = 0.75;  // the second wait is 0.5 s: no try yet
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.SavingState(), Saving::Retrying);
  fakeNow = 0.8;
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.SavingState(), Saving::Works);
  EXPECT_EQ(store.DirtyCount(), 0u);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_THAT(sink.lines[1], HasSubstr("saving to " + path.string() + " works again"));

  Store reopened = Open();
  EXPECT_EQ(reopened.GetFloat("Cash_Main", -1.0f), 80.0f);
  EXPECT_EQ(reopened.GetInt("RoomLevel_A", -1), 1);
  EXPECT_EQ(reopened.GetString("UniqueProgressions", ""), "Aw==|");
}

TEST_F(StoreFileTest, TheWaitBetweenTriesStopsGrowingAndTheLastFlushTriesAtOnce) {
  fakeNow = 0.0;
  Store store = Store::OpenFile(path, log, &FakeClock);
  testing::WriteLock lock(path);
  store.SetInt("RoomLevel_A", 1);
  // Tries at 0, then after waits of 0.25, 0.5, 1, 2, 4, 8, 8, ... seconds.
  double wait = 0.25;
  // The eight flushes fall at 0, 0.25, 0.75, 1.75, 3.75, 7.75, 15.75 and 23.75, each just as its
  // wait ends. The loop leaves the clock at 31.75, when the next try is due.
  for (int attempt = 0; attempt < 8; ++attempt) {
    EXPECT_FALSE(store.Flush());
    fakeNow += wait;
    wait = std::min(2.0 * wait, 8.0);
  }
  lock.Release();
  fakeNow -= 0.01;  // just before the next try, 8 s after the last
  EXPECT_FALSE(store.Flush());
  fakeNow += 0.01;
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.SavingState(), Saving::Works);

  // The last flush of a run does not wait.
  testing::WriteLock again(path);
  store.SetInt("RoomLevel_A", 2);
  EXPECT_FALSE(store.Flush());
  again.Release();
  // The lock is gone but the clock hasn't moved since the failure, so an ordinary flush still
  // waits; Retry::Now skips that wait.
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(store.Flush(Store::Retry::Now));
  EXPECT_EQ(store.SavingState(), Saving::Works);
}

}  // namespace
}  // namespace airport
