/*
 * Serves reads and writes from an in-memory map and copies changes to a StoreFile when Flush is
 * called. A setter that changes a value queues the map slot in dirty_ once; Flush writes the queue
 * in one transaction and empties it after the commit. A failed write turns the saving state to
 * Retrying, where flushes wait longer between tries and each try uses a new connection. A
 * default-constructed store has no file, so its Flush just drops the queue.
 */
#include "platform/store/Store.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <type_traits>

#include "platform/core/DebugLog.h"
#include "platform/store/StoreFile.h"

namespace airport {

namespace {

// Equal when the stored value would not change; floats compare by bits so that a NaN written
// twice is one change, not two.
bool Holds(const StoreValue& held, std::int32_t value) {
  // A held value of another kind does not match, so storing int 1 over float 1 counts as a change.
  const auto* number = std::get_if<std::int32_t>(&held);
  return number && *number == value;
}
bool Holds(const StoreValue& held, float value) {
  const auto* real = std::get_if<float>(&held);
  return real && std::bit_cast<std::uint32_t>(*real) == std::bit_cast<std::uint32_t>(value);
}
bool Holds(const StoreValue& held, std::string_view value) {
  const auto* text = std::get_if<std::string>(&held);
  return text && *text == value;
}

constexpr double kFirstRetryWait = 0.25;  // seconds
constexpr double kLongestRetryWait = 8.0;

template <typename T>
constexpr const char* kKindName = std::is_same_v<T, std::int32_t> ? "an int"
                                  : std::is_same_v<T, float>      ? "a float"
                                                                  : "a string";

const char* KindName(const StoreValue& value) {
  return std::visit([](const auto& held) { return kKindName<std::decay_t<decltype(held)>>; }, value);
}

}  // namespace

// Just differences between two readings mean something: the starting point is arbitrary, but
// changes to the wall clock do not move it.
double Store::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Defined here, where StoreFile is a complete type, because unique_ptr must be able to delete it.
// A move hands over the map's nodes, so the pointers in dirty_ stay valid in the new store.
Store::Store() = default;
Store::~Store() = default;
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;

Store Store::OpenFile(const std::filesystem::path& path, DebugLog& log, Clock clock) {
  Store store;
  store.log_ = &log;
  store.clock_ = clock;
  std::vector<StoreFile::Row> rows;
  StoreFile::Opened opened = StoreFile::Open(path, log, rows);
  store.file_ = std::move(opened.file);
  store.movedAside_ = opened.movedAside;
  // A file that can be read but not written starts in Retrying with retryAt_ still 0, so on a
  // clock past 0 the first flush of a change tries at once.
  store.saving_ = !store.file_ ? Saving::Off : opened.writable ? Saving::Works : Saving::Retrying;
  store.entries_.reserve(rows.size());
  for (StoreFile::Row& row : rows) store.entries_.emplace(std::move(row.key), Entry{std::move(row.value)});
  return store;
}

template <typename T>
const T* Store::FindAs(std::string_view key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  const Entry& entry = found->second;
  if (const T* value = std::get_if<T>(&entry.value)) return value;
  if (log_ && !entry.kindMismatchSaid) {
    entry.kindMismatchSaid = true;
    log_->Write("Progress store: \"" + std::string(key) + "\" holds " + KindName(entry.value) + ", not " +
                kKindName<T> + "; read as absent");
  }
  return nullptr;
}

Store::Slot* Store::FindSlot(std::string_view key) {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &*found;
}

// The key must be absent: emplace would keep an existing value and drop the new one.
void Store::Add(std::string_view key, StoreValue value) {
  MarkDirty(*entries_.emplace(std::string(key), Entry{std::move(value)}).first);
}

void Store::MarkDirty(Slot& slot) {
  // A key changed three times between flushes is queued once, and the flush writes its last value.
  if (slot.second.dirty) return;
  slot.second.dirty = true;
  dirty_.push_back(&slot);
}

bool Store::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* number = FindAs<std::int32_t>(key);
  return number ? *number : defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
  const auto* real = FindAs<float>(key);
  return real ? *real : defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* text = FindAs<std::string>(key);
  return text ? *text : std::string(defaultValue);
}

void Store::SetInt(std::string_view key, std::int32_t value) {
  Slot* slot = FindSlot(key);
  if (!slot) return Add(key, value);
  if (Holds(slot->second.value, value)) return;
  slot->second.value = value;
  MarkDirty(*slot);
}

void Store::SetFloat(std::string_view key, float value) {
  Slot* slot = FindSlot(key);
  if (!slot) return Add(key, value);
  if (Holds(slot->second.value, value)) return;
  slot->second.value = value;
  MarkDirty(*slot);
}

void Store::SetString(std::string_view key, std::string_view value) {
  Slot* slot = FindSlot(key);
  if (!slot) return Add(key, std::string(value));
  if (Holds(slot->second.value, value)) return;
  if (auto* text = std::get_if<std::string>(&slot->second.value))
    text->assign(value);  // keeps the string's capacity
  else
    slot->second.value.emplace<std::string>(value);
  MarkDirty(*slot);
}

bool Store::Flush(Retry retry) {
  // With nothing queued the answer is true in every saving state, and no retry is made.
  if (dirty_.empty()) return true;
  if (saving_ == Saving::Off) return false;
  if (file_) {
    if (saving_ == Saving::Retrying) {
      if (retry == Retry::AfterWait && clock_() < retryAt_) return false;
      // WriteDirty needs the statements that Reconnect prepares, so it runs only once that has
      // succeeded. A failure here is not logged again; the log got its line when saving first
      // stopped working.
      if (!file_->Reconnect() || !WriteDirty()) {
        WaitBeforeRetry();
        return false;
      }
      log_->Write("Progress store: saving to " + file_->Path().string() + " works again");
    } else if (!WriteDirty()) {
      log_->Write("Progress store: cannot save to " + file_->Path().string() + " (" + file_->LastError() +
                  "); will keep trying");
      saving_ = Saving::Retrying;
      WaitBeforeRetry();
      return false;
    }
    saving_ = Saving::Works;
    retryWait_ = 0.0;
  }
  // Reached after a commit or when there is no file. Clearing the flags any earlier would lose the
  // changes of a write that fails.
  for (Slot* slot : dirty_) slot->second.dirty = false;
  dirty_.clear();
  return true;
}

// Stops at the first step that fails; Abandon then ends a transaction still open, so a partial set
// of changes does not reach the file.
bool Store::WriteDirty() {
  bool written = file_->Begin();
  for (std::size_t i = 0; written && i < dirty_.size(); ++i)
    written = file_->Put(dirty_[i]->first, dirty_[i]->second.value);
  written = written && file_->Commit();
  if (!written) file_->Abandon();
  return written;
}

void Store::WaitBeforeRetry() {
  // The waits run 0.25, 0.5, 1, 2, 4 and 8 seconds and then stay at 8, counted from the end of the
  // failed try.
  retryWait_ = retryWait_ == 0.0 ? kFirstRetryWait : std::min(2.0 * retryWait_, kLongestRetryWait);
  retryAt_ = clock_() + retryWait_;
}

}  // namespace airport
