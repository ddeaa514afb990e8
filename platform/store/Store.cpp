#include "platform/store/Store.h"

#include <bit>

#include "platform/core/DebugLog.h"
#include "platform/store/StoreFile.h"

namespace airport {

namespace {

// Equal when the stored value would not change; floats compare by bits so that a NaN written
// twice is one change, not two.
bool Holds(const StoreValue& held, std::int32_t value) {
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

}  // namespace

Store::Store() = default;
Store::~Store() = default;
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;

Store Store::OpenFile(const std::filesystem::path& path, DebugLog& log) {
  Store store;
  store.log_ = &log;
  std::vector<StoreFile::Row> rows;
  store.file_ = StoreFile::Open(path, log, rows);
  store.fileLost_ = !store.file_;
  store.entries_.reserve(rows.size());
  for (StoreFile::Row& row : rows) store.entries_.emplace(std::move(row.key), Entry{std::move(row.value)});
  return store;
}

const StoreValue* Store::Find(std::string_view key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second.value;
}

Store::Slot* Store::FindSlot(std::string_view key) {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &*found;
}

void Store::Add(std::string_view key, StoreValue value) {
  MarkDirty(*entries_.emplace(std::string(key), Entry{std::move(value)}).first);
}

void Store::MarkDirty(Slot& slot) {
  if (slot.second.dirty) return;
  slot.second.dirty = true;
  dirty_.push_back(&slot);
}

bool Store::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const StoreValue* value = Find(key);
  const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
  return number ? *number : defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
  const StoreValue* value = Find(key);
  const auto* real = value ? std::get_if<float>(value) : nullptr;
  return real ? *real : defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
  const StoreValue* value = Find(key);
  const auto* text = value ? std::get_if<std::string>(value) : nullptr;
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

bool Store::Flush() {
  if (dirty_.empty()) return true;
  if (fileLost_) return false;
  if (file_) {
    bool written = file_->Begin();
    for (std::size_t i = 0; written && i < dirty_.size(); ++i)
      written = file_->Put(dirty_[i]->first, dirty_[i]->second.value);
    written = written && file_->Commit();
    if (!written) {
      file_->Abandon();
      if (!failing_)
        log_->Write("Progress store: cannot save to " + file_->Path().string() + " (" +
                    file_->LastError() + "); will keep trying");
      failing_ = true;
      return false;
    }
    if (failing_) log_->Write("Progress store: saving to " + file_->Path().string() + " works again");
    failing_ = false;
  }
  for (Slot* slot : dirty_) slot->second.dirty = false;
  dirty_.clear();
  return true;
}

}  // namespace airport
