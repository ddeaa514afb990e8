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

// The progress store: a flat map from key to value, kept in memory. Changes are remembered and
// reach the backing file, if any, at the next Flush (the world flushes once at the end of every
// frame). A store without a backing file keeps everything in memory only.
class Store {
public:
  Store();
  ~Store();
  Store(Store&&) noexcept;
  Store& operator=(Store&&) noexcept;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens or creates the SQLite file at `path` (and its folder) and reads every entry. A file that
  // cannot be read as a store is moved aside and a fresh one started; if no file can be used at
  // all the store runs in memory. Either is said once on `log`, which must outlive the store.
  static Store OpenFile(const std::filesystem::path& path, DebugLog& log);

  bool HasKey(std::string_view key) const;
  // A value of another kind, like a missing one, reads as the default.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  // Each replaces whatever the key held, of any kind.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // Writes every changed entry to the backing file in one transaction. On failure the entries
  // stay changed and the next flush tries again. True when nothing is left to write; a store
  // opened on a file it could not use keeps its changes and always says false.
  bool Flush();
  // Entries changed since the last successful flush.
  std::size_t DirtyCount() const { return dirty_.size(); }

private:
  struct Entry {
    StoreValue value;
    bool dirty = false;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
  using Slot = Map::value_type;

  const StoreValue* Find(std::string_view key) const;
  Slot* FindSlot(std::string_view key);
  void Add(std::string_view key, StoreValue value);
  void MarkDirty(Slot& slot);

  Map entries_;
  // Map nodes never move and nothing is erased, so the pointers stay valid; the vector keeps its
  // capacity between flushes so a steady frame allocates nothing.
  std::vector<Slot*> dirty_;
  std::unique_ptr<StoreFile> file_;
  DebugLog* log_ = nullptr;
  bool fileLost_ = false;  // OpenFile found no usable file (said then): nothing can be saved
  bool failing_ = false;   // the last flush failed; said once, and once more when it works again
};

}  // namespace airport
