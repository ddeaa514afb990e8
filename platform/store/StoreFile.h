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

  // Opens the file at `path`, creating it and its folder when missing, and reads every row into
  // `rows`. A file that is not a store we can read is moved aside and a fresh one created. Null
  // when no file can be used; why is then written to `log`.
  static std::unique_ptr<StoreFile> Open(const std::filesystem::path& path, DebugLog& log,
                                         std::vector<Row>& rows);
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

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

  std::optional<Failure> Connect(std::vector<Row>& rows);
  void Disconnect();
  std::optional<Failure> Prepare(const char* sql, Statement& statement);
  std::optional<Failure> CheckIntegrity();
  std::optional<Failure> CheckSchema(bool& tableExists);
  std::optional<Failure> ReadRows(std::vector<Row>& rows);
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
