#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace airport {

// The SQLite file behind a Store: one table `progress` of (key, kind, value) rows, written only
// through prepared statements with bound parameters.
class StoreFile {
public:
  struct Row {
    std::string key;
    StoreValue value;
  };

  struct Opened {
    std::unique_ptr<StoreFile> file;  // null when no file can be used this run
    bool writable = true;             // false: the rows were read, but the file cannot be written for now
    bool movedAside = false;          // a damaged file was moved aside and a fresh one started
  };

  // Opens the file at `path`, creating it and its folder when missing, and reads every row into
  // `rows`. A file that is not a store we can read is moved aside and a fresh one created. One
  // that can be read but not written is read without changing anything beside it, and never
  // moved. A row that holds no value of its kind is left out, as if absent. Each of these, and why
  // no file can be used, is said on `log`.
  static Opened Open(const std::filesystem::path& path, DebugLog& log, std::vector<Row>& rows);
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // A new connection for writing to the file as it is now, after writing failed: it reads
  // nothing and never creates the file. False, with LastError, while the file cannot be written.
  bool Reconnect();

  // One transaction is Begin, a Put per entry, Commit; after any of them fails, Abandon.
  bool Begin();
  bool Put(std::string_view key, const StoreValue& value);
  bool Commit();
  void Abandon();

  const std::filesystem::path& Path() const { return path_; }
  // SQLite's words for the last failed step.
  const std::string& LastError() const { return lastError_; }

private:
  struct Failure;
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  explicit StoreFile(std::filesystem::path path);

  // Reads every row; `readOnly` opens the file without a journal or any other change.
  std::optional<Failure> Read(std::vector<Row>& rows, bool readOnly, DebugLog& log);
  std::optional<Failure> PrepareWrites();
  void Disconnect();
  std::optional<Failure> Prepare(const char* sql, Statement& statement);
  std::optional<Failure> CheckIntegrity();
  std::optional<Failure> CheckSchema(bool& tableExists);
  std::optional<Failure> ReadRows(std::vector<Row>& rows, DebugLog& log);
  std::optional<Failure> Execute(const char* sql);
  Failure SqlFailure() const;
  bool Run(sqlite3_stmt* statement);

  std::filesystem::path path_;
  std::unique_ptr<sqlite3, DbCloser> db_;
  Statement begin_;
  Statement upsert_;
  Statement commit_;
  Statement rollback_;
  std::string lastError_;
};

}  // namespace airport
