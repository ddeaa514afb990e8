#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <limits>
#include <regex>

#include "platform/core/DebugLog.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"

namespace airport {
namespace {

using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The file format the store writes, for tests that make files by hand.
constexpr const char* kSchema =
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";

void RunSql(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(result, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class StoreFileTest : public ::testing::Test {
protected:
  StoreFileTest() { log.Attach(sink); }

  Store Open() { return Store::OpenFile(path, log); }

  // Files in the data folder other than the store itself.
  std::vector<std::filesystem::path> AsideFiles() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
        found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  TempDir dir;
  // A folder that does not exist yet: opening creates it.
  std::filesystem::path path = dir.Path() / "data" / "airport" / "progress.sqlite";
  RecordingLogSink sink;
  DebugLog log;
};

// Unusual keys and values, to show that nothing is built into SQL text and nothing is lost.
const std::vector<std::pair<std::string, StoreValue>>& EveryKindOfValue() {
  static const std::vector<std::pair<std::string, StoreValue>> values = {
      {"int zero", std::int32_t{0}},
      {"int min", std::numeric_limits<std::int32_t>::min()},
      {"int max", std::numeric_limits<std::int32_t>::max()},
      {"float fraction", 0.1f},
      {"float negative", -2.5f},
      {"float huge", 3.0e38f},
      {"float infinity", std::numeric_limits<float>::infinity()},
      {"float nan", std::numeric_limits<float>::quiet_NaN()},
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

bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* real = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*real) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

StoreValue ReadAs(const Store& store, const std::string& key, const StoreValue& like) {
  if (std::holds_alternative<std::int32_t>(like)) return store.GetInt(key, -1);
  if (std::holds_alternative<float>(like)) return store.GetFloat(key, -1.0f);
  return store.GetString(key, "<missing>");
}

TEST_F(StoreFileTest, ReopeningReadsBackEveryValueOfEachKind) {
  {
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

TEST_F(StoreFileTest, LaterFlushesReplaceValuesAndKinds) {
  {
    Store store = Open();
    store.SetInt("Cash_Main", 50);
    store.SetInt("Stack_Player", 10);
    ASSERT_TRUE(store.Flush());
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
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  WriteFileBytes(path, bytes);
}
void MakeWrongColumns(const std::filesystem::path& path) {
  RunSql(path, "CREATE TABLE progress (key TEXT PRIMARY KEY, amount INTEGER);"
               "INSERT INTO progress VALUES ('Cash_Main', 50);");
}
void MakeForeignTable(const std::filesystem::path& path) {
  RunSql(path, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('ann');");
}
void MakeUnknownKind(const std::filesystem::path& path) {
  RunSql(path, std::string(kSchema) +
                   "; INSERT INTO progress VALUES ('Cash_Main', 'float', 50.0);"
                   "INSERT INTO progress VALUES ('Stack_Player', 'double', 1.5);");
}
void MakeMismatchedValue(const std::filesystem::path& path) {
  RunSql(path, std::string(kSchema) + "; INSERT INTO progress VALUES ('RoomLevel_A', 'int', 'two');");
}
void MakeIntOutOfRange(const std::filesystem::path& path) {
  RunSql(path, std::string(kSchema) + "; INSERT INTO progress VALUES ('RoomLevel_A', 'int', 5000000000);");
}
// A real store whose table pages are overwritten, as a failing disk would leave it.
void MakeDamagedPages(const std::filesystem::path& path) {
  std::string sql = std::string(kSchema) + ";";
  for (int i = 0; i < 400; ++i)
    sql += "INSERT INTO progress VALUES ('key" + std::to_string(i) + "', 'string', '" +
           std::string(40, 'x') + "');";
  RunSql(path, "BEGIN;" + sql + "COMMIT;");
  std::string bytes = ReadFileBytes(path);
  ASSERT_GT(bytes.size(), 3u * 4096u);
  for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 13);
  WriteFileBytes(path, bytes);
}

class StoreFileUnreadable : public StoreFileTest,
                            public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(StoreFileUnreadable, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
  std::filesystem::create_directories(path.parent_path());
  GetParam().make(path);
  const std::string original = ReadFileBytes(path);

  {
    Store store = Open();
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
  EXPECT_EQ(sink.lines[0].find('\n'), std::string::npos);
  EXPECT_THAT(sink.lines[0], HasSubstr(path.string() + " is unreadable ("));
  EXPECT_THAT(sink.lines[0], HasSubstr(GetParam().reason));
  EXPECT_THAT(sink.lines[0], HasSubstr("moved it to " + aside[0].string()));
  EXPECT_THAT(sink.lines[0], HasSubstr("started a fresh store"));

  Store reopened = Open();
  EXPECT_EQ(reopened.GetFloat("Cash_Main", -1.0f), 60.0f);
  EXPECT_EQ(sink.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    , StoreFileUnreadable,
    ::testing::Values(
        UnreadableCase{"GarbageBytes", MakeGarbage, "not a database"},
        UnreadableCase{"WrongColumns", MakeWrongColumns, "table progress has columns key (key), amount"},
        UnreadableCase{"ForeignTable", MakeForeignTable, "unexpected table \"players\""},
        UnreadableCase{"UnknownRowKind", MakeUnknownKind, "row \"Stack_Player\" has unknown kind \"double\""},
        UnreadableCase{"MismatchedValue", MakeMismatchedValue, "row \"RoomLevel_A\" of kind int holds a value of another type"},
        UnreadableCase{"IntOutOfRange", MakeIntOutOfRange, "row \"RoomLevel_A\" holds an int out of range"},
        UnreadableCase{"DamagedPages", MakeDamagedPages, "integrity check failed: "}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreFileTest, UnreadableFileMovesWithItsCompanionFiles) {
  std::filesystem::create_directories(path.parent_path());
  MakeGarbage(path);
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

TEST_F(StoreFileTest, AFileMovedAsideIsNeverOverwritten) {
  std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path, std::string(4096, 'a'));
  { Store first = Open(); }
  WriteFileBytes(path, std::string(4096, 'b'));  // within the same second, most likely
  { Store second = Open(); }

  const std::vector<std::filesystem::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {ReadFileBytes(aside[0]), ReadFileBytes(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents[0], std::string(4096, 'a'));
  EXPECT_EQ(contents[1], std::string(4096, 'b'));
}

TEST_F(StoreFileTest, AFileThatCannotBeOpenedIsLeftAloneAndTheStoreRunsInMemory) {
  std::filesystem::create_directories(path);  // a folder where the file should be

  Store store = Open();
  store.SetInt("RoomLevel_A", 2);
  EXPECT_FALSE(store.Flush());  // not saved, and not said to be
  EXPECT_EQ(store.DirtyCount(), 1u);
  EXPECT_EQ(store.GetInt("RoomLevel_A", 0), 2);

  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(AsideFiles().empty());
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_THAT(sink.lines[0], HasSubstr("cannot open " + path.string()));
  EXPECT_THAT(sink.lines[0], HasSubstr("progress will not be saved this run"));
}

// Another connection holding the write lock makes every flush fail until it lets go.
class WriteLock {
public:
  explicit WriteLock(const std::filesystem::path& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~WriteLock() { Release(); }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

private:
  sqlite3* db_ = nullptr;
};

TEST_F(StoreFileTest, FailedFlushKeepsChangesAndRetriesUntilItWorks) {
  Store store = Open();
  store.SetFloat("Cash_Main", 50.0f);
  ASSERT_TRUE(store.Flush());

  WriteLock lock(path);
  store.SetFloat("Cash_Main", 80.0f);
  store.SetInt("RoomLevel_A", 1);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.DirtyCount(), 2u);
  store.SetString("UniqueProgressions", "Aw==|");
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.DirtyCount(), 3u);
  ASSERT_EQ(sink.lines.size(), 1u);  // said once, not every frame
  EXPECT_THAT(sink.lines[0], HasSubstr("cannot save to " + path.string()));

  lock.Release();
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.DirtyCount(), 0u);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_THAT(sink.lines[1], HasSubstr("saving to " + path.string() + " works again"));

  Store reopened = Open();
  EXPECT_EQ(reopened.GetFloat("Cash_Main", -1.0f), 80.0f);
  EXPECT_EQ(reopened.GetInt("RoomLevel_A", -1), 1);
  EXPECT_EQ(reopened.GetString("UniqueProgressions", ""), "Aw==|");
}

}  // namespace
}  // namespace airport
