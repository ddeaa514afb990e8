#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace airport {

class DebugLog;
class StoreFile;

// One stored value: a 32-bit int, a 32-bit float or a string.
using StoreValue = std::variant<std::int32_t, float, std::string>;

// Whether changes reach the store's file, for the player to be told; the log says why.
enum class Saving : std::uint8_t {
  Works,     // the last write went through, or nothing has needed writing
  Retrying,  // writing fails for now (a read-only save, a full disk, a lock); later flushes try again
  Off,       // no file could be used: this run is kept in memory only
};

// The progress store: a flat map from key to value, kept in memory. Changes are remembered and
// reach the backing file, if any, at the next Flush (the world flushes once at the end of every
// frame). A store without a backing file keeps everything in memory only.
class Store {
public:
  // Seconds of a steady clock; the waits between tries to save are measured with it.
  using Clock = double (*)();
  static double SteadySeconds();

  Store();
  ~Store();
  Store(Store&&) noexcept;
  Store& operator=(Store&&) noexcept;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens or creates the SQLite file at `path` (and its folder) and reads every entry. A file that
  // cannot be read as a store is moved aside and a fresh one started; one that can be read but
  // not written is played from, and saving is tried again later; if no file can be used at all
  // the store runs in memory. Each is said once on `log`, which must outlive the store.
  static Store OpenFile(const std::filesystem::path& path, DebugLog& log, Clock clock = &SteadySeconds);

  bool HasKey(std::string_view key) const;
  // A value of another kind, like a missing one, reads as the default; the first such read of a
  // key is said on the log of a store opened on a file.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  // Each replaces whatever the key held, of any kind.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // When a flush that failed may try again: after a wait (a quarter of a second, doubling up to
  // eight), so that a failing disk costs the frames nothing; or now, for the last flush of a run.
  enum class Retry : std::uint8_t { AfterWait, Now };
  // Writes every changed entry to the backing file in one transaction. On failure the entries
  // stay changed and a later flush tries again, on a new connection, so that a save made
  // writable again is found. True when nothing is left to write; a store opened on a file it
  // could not use keeps its changes and always says false.
  bool Flush(Retry retry = Retry::AfterWait);
  // Entries changed since the last successful flush.
  std::size_t DirtyCount() const { return dirty_.size(); }

  Saving SavingState() const { return saving_; }
  // Opening found a damaged file and moved it aside.
  bool MovedDamagedFileAside() const { return movedAside_; }

private:
  struct Entry {
    StoreValue value;
    bool dirty = false;
    mutable bool kindMismatchSaid = false;  // a read of another kind was said on the log
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
  using Slot = Map::value_type;

  // The value if it is of kind T; a value of another kind is said on the log, once per key.
  template <typename T>
  const T* FindAs(std::string_view key) const;
  Slot* FindSlot(std::string_view key);
  void Add(std::string_view key, StoreValue value);
  void MarkDirty(Slot& slot);
  bool WriteDirty();
  void WaitBeforeRetry();

  Map entries_;
  // Map nodes never move and nothing is erased, so the pointers stay valid; the vector keeps its
  // capacity between flushes so a steady frame allocates nothing.
  std::vector<Slot*> dirty_;
  std::unique_ptr<StoreFile> file_;
  DebugLog* log_ = nullptr;
  Clock clock_ = &SteadySeconds;
  Saving saving_ = Saving::Works;  // Retrying is said once, and once more when it works again
  bool movedAside_ = false;
  double retryWait_ = 0.0;  // seconds; 0 until a try fails
  double retryAt_ = 0.0;    // on clock_
};

}  // namespace airport
