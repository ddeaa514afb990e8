/*
 * Keeps the store's entries in one SQLite table, progress. Open reads all rows first and prepares
 * for writing second, so a file that cannot be written still gives its values. A file found to be
 * damaged or foreign is renamed and a new one started, while one that is locked or out of reach is
 * left alone. Writing goes Begin, Put for each entry, Commit, with Abandon after a failure; these
 * need the statements that PrepareWrites makes, either in Open or in Reconnect. Failures while
 * opening travel as an optional Failure, those while writing through lastError_.
 */
#include "platform/store/StoreFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/DebugLog.h"

namespace airport {

namespace {

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with; ReadRows checks that class against kind.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)"
    " WITHOUT ROWID";
// Kind and value are replaced together, since a key may change from one kind to another.
constexpr const char* kUpsert =
    "INSERT INTO progress (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// The kind column, by StoreValue alternative.
constexpr std::array<std::string_view, 3> kKindNames = {"int", "float", "string"};

// Files that belong to an SQLite database and must move with it.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// The text is fetched before its byte count, as the count is for the form last asked for. The view
// points into the statement and ends with its next step, reset or finalize; NULL gives an empty
// view.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string_view();
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return std::string(text.data(), length);
}

// Works on the raw path text, because the suffix joins the file name: progress.sqlite becomes
// progress.sqlite-wal.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  return std::filesystem::path(path.native() + std::string(suffix));
}

// Companions count too: a renamed database must not land beside a leftover -wal file of the same
// name, which SQLite would take for its own.
bool AnyExists(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return true;
  for (std::string_view suffix : kCompanionSuffixes)
    if (std::filesystem::exists(WithSuffix(path, suffix), error)) return true;
  return false;
}

struct MovedAside {
  std::filesystem::path aside;
  std::vector<std::string_view> companions;
  std::string error;  // empty when everything moved
};

// Renames the file and its companions to a free name with a time stamp; never overwrites.
MovedAside MoveAside(const std::filesystem::path& path) {
  const std::string base = path.native() + ".corrupt-" + TimeStamp();
  MovedAside moved{std::filesystem::path(base), {}, {}};
  // Two moves within one second share a time stamp, so the names tried are base, base-2, base-3
  // and so on.
  for (int n = 2; AnyExists(moved.aside); ++n) moved.aside = base + "-" + std::to_string(n);

  std::error_code error;
  // The main file goes first: if this fails, nothing has moved yet. If a companion fails later,
  // the main file already has its new name.
  std::filesystem::rename(path, moved.aside, error);
  if (error) {
    moved.error = "cannot rename it: " + error.message();
    return moved;
  }
  for (std::string_view suffix : kCompanionSuffixes) {
    const std::filesystem::path companion = WithSuffix(path, suffix);
    if (!std::filesystem::exists(companion, error)) continue;
    std::filesystem::rename(companion, WithSuffix(moved.aside, suffix), error);
    if (error) {
      moved.error = "cannot rename " + companion.string() + ": " + error.message();
      return moved;
    }
    moved.companions.push_back(suffix);
  }
  return moved;
}

// Gives the words for the log line: -wal and -shm become " (with its -wal and -shm files)", three
// are joined as "-wal, -shm and -journal", and none gives an empty text.
std::string CompanionText(const std::vector<std::string_view>& companions) {
  if (companions.empty()) return {};
  std::string text = " (with its ";
  for (std::size_t i = 0; i < companions.size(); ++i) {
    if (i > 0) text += i + 1 == companions.size() ? " and " : ", ";
    text += companions[i];
  }
  return text + (companions.size() == 1 ? " file)" : " files)");
}

// A store that exists but that we may not write, or whose folder we may not write (where SQLite
// keeps its journal), is read as it is. Not when its journal holds writes that are not yet in the
// file: those are read only through a connection that may write.
bool ReadOnlySave(const std::filesystem::path& path) {
  std::error_code error;
  // A missing file is not a read-only one; the ordinary open may create it.
  if (!std::filesystem::exists(path, error)) return false;
  // A bare file name has no parent path, and its folder is the current one.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0) return false;
  const std::filesystem::path wal = WithSuffix(path, "-wal");
  return !std::filesystem::exists(wal, error) || std::filesystem::file_size(wal, error) == 0;
}

constexpr const char* kNoPermission = "no permission to write it or its folder";

// "file:" and the path with the characters a URI gives meaning to escaped, then "?immutable=1":
// SQLite then neither locks the file nor makes a journal or anything else beside it.
std::string ImmutableUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (const char c : path.native()) {
    // '?' is 0x3F and becomes %3F; left alone it would end the path and start the parameters. '%'
    // is escaped so that a name holding the characters %20 is not decoded.
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

// Why a file could not be used: either it is not a store we can read, and is moved aside, or it
// cannot be reached at all (locked, no permission), and is left alone.
struct StoreFile::Failure {
  bool unreadable;
  std::string reason;
};

// The v2 close accepts a connection that still has statements and finishes when the last of them
// is finalized.
void StoreFile::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void StoreFile::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

StoreFile::StoreFile(std::filesystem::path path) : path_(std::move(path)) {}

StoreFile::~StoreFile() { Disconnect(); }

// Returns an Opened without a file when nothing can be used, and one with writable false when the
// rows were read but saving is not possible yet. Rows are added to the caller's vector.
StoreFile::Opened StoreFile::Open(const std::filesystem::path& path, DebugLog& log, std::vector<Row>& rows) {
  const std::string notSaved = "; progress will not be saved this run";
  std::error_code error;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
      log.Write("Progress store: cannot create the folder " + path.parent_path().string() + " (" +
                error.message() + ")" + notSaved);
      return {};
    }
  }
  // SQLite reads a device as an empty store and fails only at its first write, with a "disk I/O
  // error" that would seem worth trying again: say what it is instead.
  if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
    log.Write("Progress store: cannot open " + path.string() + " (not a regular file)" + notSaved);
    return {};
  }

  Opened opened;
  opened.file.reset(new StoreFile(path));
  StoreFile& file = *opened.file;
  // Asked once, and the answer then settles three things: how the file is opened, whether it may
  // be moved aside and whether writing is prepared.
  const bool readOnly = ReadOnlySave(path);
  std::optional<Failure> failure = file.Read(rows, readOnly, log);
  if (failure && failure->unreadable && !readOnly) {
    // Damage may show after some rows were already read; they must not mix with the fresh store.
    rows.clear();
    // The connection must be closed before the rename, while the setting against a checkpoint on
    // close still holds.
    file.Disconnect();
    const MovedAside moved = MoveAside(path);
    if (!moved.error.empty()) {
      log.Write("Progress store: " + path.string() + " is unreadable (" + failure->reason +
                ") and could not be moved aside (" + moved.error + ")" + notSaved);
      return {};
    }
    log.Write("Progress store: " + path.string() + " is unreadable (" + failure->reason +
              "); moved it" + CompanionText(moved.companions) + " to " + moved.aside.string() +
              " and started a fresh store");
    opened.movedAside = true;
    // The path is free now, so this creates an empty database and finds no table to read.
    failure = file.Read(rows, false, log);
  }
  if (failure) {
    log.Write("Progress store: cannot open " + path.string() + " (" + failure->reason + ")" + notSaved);
    return {};
  }
  if (!readOnly) failure = file.PrepareWrites();
  // SQLite may quietly open a write-protected file read-only although read-write was asked for, so
  // the connection itself is asked. The immutable connection also answers 1, which is how a
  // read-only save gets its failure without PrepareWrites.
  if (!failure && sqlite3_db_readonly(file.db_.get(), "main") == 1) failure = Failure{false, "the file is read-only"};
  if (failure) {
    log.Write("Progress store: " + path.string() + " can be read but not written (" +
              (readOnly ? kNoPermission : failure->reason) +
              "); playing from it and trying again to save");
    opened.writable = false;
  }
  return opened;
}

// Goes from the broadest check to the narrowest: the whole file, then its tables and columns, then
// the rows. A new file passes with no table and adds no rows.
std::optional<StoreFile::Failure> StoreFile::Read(std::vector<Row>& rows, bool readOnly, DebugLog& log) {
  sqlite3* db = nullptr;
  // The URI flag is needed for the text from ImmutableUri to be taken as more than a file name.
  const int opened =
      readOnly ? sqlite3_open_v2(ImmutableUri(path_).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
               : sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);  // a handle comes back even on failure and must be closed
  // SqlFailure reads the error from db_, so the handle had to be stored first. SQLite reads the
  // file's content lazily; a file that is no database usually fails at the first statement, not
  // here.
  if (opened != SQLITE_OK) return SqlFailure();
  // Until the file proves readable, closing it must neither checkpoint into it nor delete its
  // -wal file: both would change what is then moved aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool tableExists = false;
  if (auto failure = CheckIntegrity()) return failure;
  if (auto failure = CheckSchema(tableExists)) return failure;
  if (tableExists)
    if (auto failure = ReadRows(rows, log)) return failure;
  return std::nullopt;
}

// Requires an open connection to a file that has been read, or one being reconnected, and stops at
// the first step that fails.
std::optional<StoreFile::Failure> StoreFile::PrepareWrites() {
  // The file has proved readable, so closing may again fold the -wal file into it.
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (auto failure = Execute("PRAGMA journal_mode = WAL")) return failure;
  // With a write-ahead log this level does not sync at each commit: a power cut may lose the
  // latest commits but does not damage the database.
  if (auto failure = Execute("PRAGMA synchronous = NORMAL")) return failure;
  // Must come before the upsert is prepared, because SQLite resolves table names while preparing.
  if (auto failure = Execute(kCreateTable)) return failure;
  // IMMEDIATE takes the write lock at once, so a lock held by another connection shows in Begin
  // and not halfway through the puts.
  if (auto failure = Prepare("BEGIN IMMEDIATE", begin_)) return failure;
  if (auto failure = Prepare(kUpsert, upsert_)) return failure;
  if (auto failure = Prepare("COMMIT", commit_)) return failure;
  if (auto failure = Prepare("ROLLBACK", rollback_)) return failure;
  return std::nullopt;
}

// Rows are not read again, as the store in memory is the newer copy. On failure the reason is left
// in lastError_ and the next call starts by dropping whatever is still open.
bool StoreFile::Reconnect() {
  Disconnect();
  // Opening it as it stands would leave a journal beside it as unwritable as the file itself.
  if (ReadOnlySave(path_)) {
    lastError_ = kNoPermission;
    return false;
  }
  sqlite3* db = nullptr;
  // There is no CREATE flag: a flush writes just the changed entries, so a new file made here
  // would lack all the others.
  const int opened = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  db_.reset(db);
  std::optional<Failure> failure = opened == SQLITE_OK ? PrepareWrites() : SqlFailure();
  if (!failure && sqlite3_db_readonly(db, "main") == 1) failure = Failure{false, "the file is read-only"};
  if (!failure) return true;
  lastError_ = failure->reason;
  return false;
}

// Statements go before the connection they belong to. Calling it with nothing open does no harm.
void StoreFile::Disconnect() {
  begin_.reset();
  upsert_.reset();
  commit_.reset();
  rollback_.reset();
  db_.reset();
}

// Must be called before another call on the connection replaces the error.
StoreFile::Failure StoreFile::SqlFailure() const {
  // Extended codes keep the primary code in the low byte: 779, a corrupt index, gives 779 & 0xff =
  // 11, which is SQLITE_CORRUPT. Other errors, such as a lock, leave unreadable false and the file
  // where it is.
  const int code = sqlite3_errcode(db_.get()) & 0xff;
  return Failure{code == SQLITE_NOTADB || code == SQLITE_CORRUPT, sqlite3_errmsg(db_.get())};
}

std::optional<StoreFile::Failure> StoreFile::Prepare(const char* sql, Statement& statement) {
  sqlite3_stmt* prepared = nullptr;
  // The persistent flag tells SQLite that the statement may be kept for long, as the four write
  // statements are. On an error the handle comes back null.
  const int result =
      sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
  statement.reset(prepared);
  if (result != SQLITE_OK) return SqlFailure();
  return std::nullopt;
}

// Result rows, such as the mode that journal_mode answers with, are discarded.
std::optional<StoreFile::Failure> StoreFile::Execute(const char* sql) {
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) return SqlFailure();
  return std::nullopt;
}

// A sound file answers with the single row "ok"; otherwise the first row, which may span several
// lines, becomes the reason.
std::optional<StoreFile::Failure> StoreFile::CheckIntegrity() {
  Statement check;
  if (auto failure = Prepare("PRAGMA integrity_check", check)) return failure;
  const int result = sqlite3_step(check.get());
  if (result != SQLITE_ROW) return SqlFailure();
  const std::string_view answer = ColumnText(check.get(), 0);
  if (answer != "ok") {
    std::string reason = "integrity check failed: " + std::string(answer);
    std::replace(reason.begin(), reason.end(), '\n', ' ');  // one log line
    return Failure{true, std::move(reason)};
  }
  return std::nullopt;
}

// The caller passes tableExists as false, and it stays so for an empty database, which is
// accepted. A table of any other name marks the file as not being a store.
std::optional<StoreFile::Failure> StoreFile::CheckSchema(bool& tableExists) {
  Statement tables;
  // In LIKE an underscore matches any character; escaped, it limits the exception to SQLite's own
  // tables.
  if (auto failure = Prepare("SELECT name FROM sqlite_schema WHERE type = 'table'"
                             " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                             tables))
    return failure;
  int result;
  while ((result = sqlite3_step(tables.get())) == SQLITE_ROW) {
    const std::string_view name = ColumnText(tables.get(), 0);
    if (name != "progress") return Failure{true, "unexpected table " + Quoted(name)};
    tableExists = true;
  }
  if (result != SQLITE_DONE) return SqlFailure();
  if (!tableExists) return std::nullopt;

  Statement columns;
  // pk is the column's place in the primary key, 0 for columns outside it. The loop builds one
  // text to compare, so a missing, extra, reordered or differently keyed column all fail the same
  // test.
  if (auto failure = Prepare("SELECT name, pk FROM pragma_table_info('progress')", columns))
    return failure;
  std::string found;
  while ((result = sqlite3_step(columns.get())) == SQLITE_ROW) {
    if (!found.empty()) found += ", ";
    found += ColumnText(columns.get(), 0);
    if (sqlite3_column_int(columns.get(), 1) != 0) found += " (key)";
  }
  if (result != SQLITE_DONE) return SqlFailure();
  if (found != "key (key), kind, value")
    return Failure{true, "table progress has columns " + found + ", not key (key), kind, value"};
  return std::nullopt;
}

std::optional<StoreFile::Failure> StoreFile::ReadRows(std::vector<Row>& rows, DebugLog& log) {
  Statement select;
  if (auto failure = Prepare("SELECT key, kind, value FROM progress", select)) return failure;
  // One row that cannot be read costs its own value, not the player's whole progress.
  auto leaveOut = [&log](std::string_view key, std::string_view kind, std::string_view why) {
    log.Write("Progress store: row " + Quoted(key) + " (kind " + Quoted(kind) + ") " + std::string(why) +
              "; read as absent");
  };
  int result;
  while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const std::string_view key = ColumnText(row, 0);
    const std::string_view kind = ColumnText(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    // A blob stays a blob even in a TEXT column, so a key of another class is possible; the log
    // line then shows an empty key.
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      leaveOut("", kind, "has no text key");
    } else if (kind == kKindNames[0] && valueType == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      // Compared as 64 bits before narrowing: 2147483648 is left out and does not turn into
      // -2147483648.
      if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        leaveOut(key, kind, "holds an int out of range");
      else
        rows.push_back(Row{std::string(key), static_cast<std::int32_t>(value)});
    } else if (kind == kKindNames[1] && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
      const double value = sqlite3_column_double(row, 2);
      // The range is tested on the double, before the cast. 1e39 and infinity fail it, and so
      // would NaN, for which any such comparison is false.
      if (std::abs(value) <= std::numeric_limits<float>::max())
        rows.push_back(Row{std::string(key), static_cast<float>(value)});
      else
        leaveOut(key, kind, "holds no finite number");
    } else if (kind == kKindNames[2] && valueType == SQLITE_TEXT) {
      rows.push_back(Row{std::string(key), std::string(ColumnText(row, 2))});
    } else if (kind == kKindNames[1] && valueType == SQLITE_NULL) {
      leaveOut(key, kind, "holds no finite number");  // SQLite keeps a bound NaN as NULL
    } else if (kind == kKindNames[0] || kind == kKindNames[1] || kind == kKindNames[2]) {
      leaveOut(key, kind, "holds a value of another type");
    } else {
      leaveOut(key, kind, "has an unknown kind");
    }
  }
  // Rows added before the error stay in the vector; Open clears them before it reads a fresh file.
  if (result != SQLITE_DONE) return SqlFailure();
  return std::nullopt;
}

bool StoreFile::Run(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  // The reset makes the statement ready for its next use. It reports the step's own error again,
  // so the message read below still describes that failure.
  sqlite3_reset(statement);
  if (result == SQLITE_DONE) return true;
  lastError_ = sqlite3_errmsg(db_.get());
  return false;
}

bool StoreFile::Begin() { return Run(begin_.get()); }

bool StoreFile::Put(std::string_view key, const StoreValue& value) {
  sqlite3_stmt* upsert = upsert_.get();
  // The variant's index picks the name, so kKindNames must keep the order of StoreValue's
  // alternatives.
  const std::string_view kind = kKindNames[value.index()];
  // SQLITE_STATIC means that SQLite does not copy the text: key, kind and value must stay alive
  // until Run has stepped. All three parameters are bound anew on each call, so nothing from the
  // previous entry is left.
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(upsert, 3, *number);
  } else if (const auto* real = std::get_if<float>(&value)) {
    // A float widens to double exactly, so the cast in ReadRows gives back the same finite value.
    sqlite3_bind_double(upsert, 3, *real);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  return Run(upsert);
}

bool StoreFile::Commit() { return Run(commit_.get()); }

// Steps the rollback directly and not through Run, so lastError_ keeps the reason of the write
// that failed.
void StoreFile::Abandon() {
  // Autocommit is on when no transaction is open: Begin failed, or SQLite has already rolled back
  // by itself, as it may on a full disk. A ROLLBACK would then be an error.
  if (!sqlite3_get_autocommit(db_.get())) {
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
}

}  // namespace airport
