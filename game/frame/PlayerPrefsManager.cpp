/*
 * Turns typed saves and loads into reads and writes on one key-value store, each under a stored
 * key built from a fixed prefix and the caller's key. The prefixed operations share the buffer
 * storedKey_, which StoredKey refills on each call, so a stored key has to be used up before the
 * next one is built. String lists have no native form in the store and are packed into a single
 * string: a Base64 header with the entry lengths, then the text. OnCreate settles which store and
 * log are used, so an object made without them must go through it before its first save or load.
 */
#include "game/frame/PlayerPrefsManager.h"

#include "game/frame/Base64.h"
#include "platform/core/DebugLog.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace airport {

namespace {

// The first header byte, which marks the value as a string list; GetStringArray turns away a
// header that starts with another number.
constexpr std::uint8_t kStringArrayTag = 3;
// The largest length that fits the single header byte kept for an entry.
constexpr std::size_t kMaxEntryLength = 255;
// The Base64 of the shortest header (the tag alone) is four characters long.
constexpr std::size_t kFirstSeparatorIndex = 4;

// One UTF-8 sequence: its length in bytes and in UTF-16 code units. A byte that starts no valid
// sequence stands for one unit on its own, in writing and reading alike, so every entry reads
// back as it was written.
struct CodePoint {
  std::size_t bytes;
  std::size_t units;
};

// An index past the end counts as no continuation, so a sequence cut off by the end of the text is
// found invalid without reading beyond it.
bool IsContinuation(std::string_view text, std::size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80;
}

// Needs at < text.size(). The lead byte decides the length and narrows the second byte; later
// bytes need only be continuations. The bytes C3 A9 give {2, 1}, F0 9F 98 80 gives {4, 2}, and a
// lone C3 gives {1, 1}. The result is at least one byte long, which is what lets the loops of the
// callers end.
CodePoint CodePointAt(std::string_view text, std::size_t at) {
  constexpr CodePoint kSingle{1, 1};
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return kSingle;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    // A smaller second byte would encode a value below U+10000, which belongs in three bytes.
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing above U+10FFFF
  } else {
    // Lands here for stray continuation bytes (80 to BF) and for C0, C1 and F5 to FF, which start
    // no valid sequence.
    return kSingle;
  }
  if (at + 1 >= text.size()) return kSingle;
  const unsigned char second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high) return kSingle;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(text, at + i)) return kSingle;
  // Code points of four bytes lie above U+FFFF and take a surrogate pair in UTF-16, hence two
  // units.
  return CodePoint{length, length == 4 ? 2u : 1u};
}

// Lengths are counted in UTF-16 units, not bytes: "é" is two bytes long but counts as 1.
// GetStringArray steps with the same CodePointAt, so the two must keep the same idea of a unit.
std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint point = CodePointAt(text, at);
    at += point.bytes;
    units += point.units;
  }
  return units;
}

// The two overloads let WriteStringArray treat plain and optional entries alike; a null pointer
// stands for a missing entry. The pointer refers into the entry itself and lasts only as long as
// that does.
const std::string* EntryText(const std::string& entry) { return &entry; }
const std::string* EntryText(const std::optional<std::string>& entry) {
  return entry ? &*entry : nullptr;
}

}  // namespace

// Both objects stay the caller's and must outlive this one. OnCreate fills in only null pointers,
// so it would leave these two in place.
PlayerPrefsManager::PlayerPrefsManager(Store& store, DebugLog& log) : store_(&store), log_(&log) {}

// Registration happens in OnCreate, not here; once that has run for the new component, later calls
// find it by the lookup on the next line.
PlayerPrefsManager& PlayerPrefsManager::Instance(World& world) {
  if (auto* shared = world.Shared<PlayerPrefsManager>()) return *shared;
  // None in the scene: a bare one, on a node of its own, that registers itself as the scene's would.
  Node& node = world.CreateNode("PlayerPrefsManager");
  auto& bare = node.AddComponent<PlayerPrefsManager>();
  world.Spawn(node);
  return bare;
}

// A store given to the constructor comes first, then the world's shared one, then a private one
// that lives and ends with this object. Registering comes last, when both pointers are set.
void PlayerPrefsManager::OnCreate() {
  World& world = GetWorld();
  if (!store_) {
    store_ = world.Shared<Store>();
    if (!store_) {  // a world without a progress store (tests, tools): keep progress in memory
      ownStore_ = std::make_unique<Store>();
      store_ = ownStore_.get();
    }
  }
  if (!log_) log_ = &world.Log();
  world.SetShared<PlayerPrefsManager>(this);
}

void PlayerPrefsManager::OnDestroyed() {
  // Clears the slot only while it still points here, so that the end of an older instance does not
  // unregister a newer one.
  if (GetWorld().Shared<PlayerPrefsManager>() == this) GetWorld().SetShared<PlayerPrefsManager>(nullptr);
}

// "Cash_" and "main" give "Cash_main". The view points into storedKey_ and is valid until the next
// call, so pass it straight on to the store. The key must not itself be a view of that buffer, as
// assign overwrites it before append reads the key.
std::string_view PlayerPrefsManager::StoredKey(std::string_view prefix, std::string_view key) {
  storedKey_.assign(prefix);
  storedKey_.append(key);
  return storedKey_;
}

// Bools

void PlayerPrefsManager::SetBool(std::string_view key, bool value) { store_->SetInt(key, value ? 1 : 0); }

bool PlayerPrefsManager::GetBool(std::string_view key, bool defaultValue) const {
  // The default travels through the same 1 or 0 as a stored value, so one comparison serves both
  // cases; a stored 2 reads as false.
  return store_->GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool PlayerPrefsManager::HasKey(std::string_view key) const { return store_->HasKey(key); }

// String lists

bool PlayerPrefsManager::SetStringArray(std::string_view key, std::span<const std::string> entries) {
  return WriteStringArray(key, entries);
}

bool PlayerPrefsManager::SetStringArray(std::string_view key,
                                        std::span<const std::optional<std::string>> entries) {
  return WriteStringArray(key, entries);
}

// Goes over the entries twice: the first pass checks them and collects the lengths, the second
// joins the text. As the store is touched only after the first pass, a refused list leaves the
// earlier entry as it was. {"ab", "é"} gives the header bytes 3, 2, 1 and is stored as "AwIB|abé";
// an empty list is stored as "Aw==|".
template <typename Entry>
bool PlayerPrefsManager::WriteStringArray(std::string_view key, std::span<const Entry> entries) {
  std::vector<std::uint8_t> header{kStringArrayTag};
  header.reserve(entries.size() + 1);
  for (const Entry& entry : entries) {
    const std::string* text = EntryText(entry);
    if (!text) {
      log_->Write("Can't save null entries in the string array when setting " + std::string(key));
      return false;
    }
    const std::size_t length = Utf16Length(*text);
    if (length > kMaxEntryLength) {
      log_->Write("strings cannot be longer than 255 characters when setting " + std::string(key));
      return false;
    }
    // The check above keeps the length at 255 or less, so the cast loses nothing.
    header.push_back(static_cast<std::uint8_t>(length));
  }
  std::string stored = Base64Encode(header);
  stored += '|';
  // The first pass has returned on a null entry, so the pointer can be followed here without a
  // test.
  for (const Entry& entry : entries) stored += *EntryText(entry);
  store_->SetString(key, stored);
  return true;
}

// Undoes WriteStringArray: splits at the separator, decodes the lengths, then cuts the text by
// them. The default is for a missing key only; an entry that is there but cannot be read gives an
// empty list, not the default.
std::vector<std::string> PlayerPrefsManager::GetStringArray(
    std::string_view key, std::span<const std::string> defaultValue) const {
  if (!store_->HasKey(key)) return {defaultValue.begin(), defaultValue.end()};
  const std::string stored = store_->GetString(key, "");
  // The first "|" is the separator even when entries contain that character, because the Base64
  // alphabet does not have it.
  const std::size_t separator = stored.find('|');
  if (separator == std::string::npos || separator < kFirstSeparatorIndex) {
    ReportCorrupt(key);
    return {};
  }
  const std::optional<std::vector<std::uint8_t>> header =
      Base64Decode(std::string_view(stored).substr(0, separator));
  if (!header) {
    ReportCorrupt(key);
    return {};
  }
  // The header decoded but is of another kind, so the message differs from the one for corrupt
  // data. The test for empty has to come first, as front() needs an element.
  if (header->empty() || header->front() != kStringArrayTag) {
    log_->Write(std::string(key) + " is not a string array");
    return {};
  }

  const std::string_view text = std::string_view(stored).substr(separator + 1);
  std::vector<std::string> entries;
  // The header holds at least the tag here, so the subtraction cannot wrap below zero.
  entries.reserve(header->size() - 1);
  std::size_t at = 0;
  // For "AwIB|abé" the lengths are 2 and 1: the first round takes "ab", the second takes the two
  // bytes of "é". A length of 0 skips the inner loop and yields an empty entry.
  for (std::size_t i = 1; i < header->size(); ++i) {
    const std::size_t wanted = (*header)[i];
    const std::size_t start = at;
    std::size_t units = 0;
    // A character of two units can carry units past wanted: with wanted 1 and a four-byte
    // character it ends at 2, which the check below refuses.
    while (units < wanted && at < text.size()) {
      const CodePoint point = CodePointAt(text, at);
      at += point.bytes;
      units += point.units;
    }
    // Running past the end, or a length that ends inside a character, is not a list we wrote.
    if (units != wanted) {
      ReportCorrupt(key);
      return {};
    }
    entries.emplace_back(text.substr(start, at - start));
  }
  // Text left over after the last length is ignored.
  return entries;
}

// Only writes the log line; the stored entry stays as it is and the caller decides what to return.
void PlayerPrefsManager::ReportCorrupt(std::string_view key) const {
  log_->Write("Corrupt preference file for " + std::string(key));
}

// Speeds and durations

void PlayerPrefsManager::SaveHumanMoverSpeed(std::string_view key, float value) {
  // The store call finishes with the key before StoredKey can run again. The load below must use
  // the same prefix and the same store type, as in the other pairs; changing a prefix would leave
  // entries saved earlier out of reach.
  store_->SetFloat(StoredKey("Speed_", key), value);
}
float PlayerPrefsManager::LoadHumanMoverSpeed(std::string_view key, float defaultValue) {
  return store_->GetFloat(StoredKey("Speed_", key), defaultValue);
}
void PlayerPrefsManager::SaveCleanerProvider(std::string_view key, float value) {
  store_->SetFloat(StoredKey("CleanerProvider_", key), value);
}
float PlayerPrefsManager::LoadCleanerProvider(std::string_view key, float defaultValue) {
  return store_->GetFloat(StoredKey("CleanerProvider_", key), defaultValue);
}

// Cash

void PlayerPrefsManager::SaveCash(std::string_view key, float value) {
  store_->SetFloat(StoredKey("Cash_", key), value);
}
float PlayerPrefsManager::LoadCash(std::string_view key) {
  // The starting cash is fixed here, not passed in by the caller as with the speeds.
  return store_->GetFloat(StoredKey("Cash_", key), 50.0f);
}

// Unlock spots

void PlayerPrefsManager::SetUnlocker(std::string_view key, float value) {
  store_->SetFloat(StoredKey("Unlocker_", key), value);
}
float PlayerPrefsManager::GetUnlocker(std::string_view key, float value) {
  // The argument is only the fallback for this read; this method does not save it.
  return store_->GetFloat(StoredKey("Unlocker_", key), value);
}
void PlayerPrefsManager::SetXPUnlocker(std::string_view key, std::int32_t value) {
  store_->SetInt(StoredKey("XPUnlocker_", key), value);
}
std::int32_t PlayerPrefsManager::GetXPUnlocker(std::string_view key, std::int32_t value) {
  return store_->GetInt(StoredKey("XPUnlocker_", key), value);
}
void PlayerPrefsManager::SetThemeUnlocker(std::string_view key, std::int32_t value) {
  store_->SetInt(StoredKey("ThemeUnlocker_", key), value);
}
std::int32_t PlayerPrefsManager::GetThemeUnlocker(std::string_view key, std::int32_t value) {
  return store_->GetInt(StoredKey("ThemeUnlocker_", key), value);
}

// Gate rooms and planes

void PlayerPrefsManager::SaveUnlockedRoom(std::string_view key, bool value) {
  // SetBool takes the finished key and adds no prefix of its own. "UnlockerRoom_" and "Unlocker_"
  // differ right after "Unlocker", so a room and a spot with the same key keep separate entries.
  SetBool(StoredKey("UnlockerRoom_", key), value);
}
bool PlayerPrefsManager::LoadUnlockedRoom(std::string_view key) {
  return GetBool(StoredKey("UnlockerRoom_", key));
}
void PlayerPrefsManager::SaveUpgradeRoomLevel(std::string_view key, std::int32_t level) {
  store_->SetInt(StoredKey("RoomLevel_", key), level);
}
std::int32_t PlayerPrefsManager::LoadUpgradedRoomLevel(std::string_view key) {
  return store_->GetInt(StoredKey("RoomLevel_", key), 0);
}
void PlayerPrefsManager::SavePlaneLevel(std::string_view key, std::int32_t level) {
  store_->SetInt(StoredKey("PlaneLevel_", key), level);
}
std::int32_t PlayerPrefsManager::LoadPlaneLevel(std::string_view key) {
  return store_->GetInt(StoredKey("PlaneLevel_", key), 0);
}
void PlayerPrefsManager::SaveSkin(std::string_view key, bool value) {
  SetBool(StoredKey("Skin_", key), value);
}
bool PlayerPrefsManager::LoadSkin(std::string_view key) { return HasKey(StoredKey("Skin_", key)); }
void PlayerPrefsManager::SavePlaneSkin(std::string_view key, bool value) {
  // Writes the very entry SaveSkin would for the same key, so a room and a plane need different
  // keys to be kept apart.
  SetBool(StoredKey("Skin_", key), value);
}
bool PlayerPrefsManager::LoadPlaneSkin(std::string_view key) {
  return HasKey(StoredKey("Skin_", key));
}
void PlayerPrefsManager::SaveRoomSkinManager(std::string_view key, bool value) {
  SetBool(StoredKey("RoomSkinManager_", key), value);
}
bool PlayerPrefsManager::LoadRoomSkinManager(std::string_view key) {
  // Read by value, unlike the skins above: a saved false reads back as false.
  return GetBool(StoredKey("RoomSkinManager_", key));
}

// Stars and star levels

void PlayerPrefsManager::SaveXPResource(std::string_view key, std::int32_t value) {
  store_->SetInt(StoredKey("XPResource_", key), value);
}
std::int32_t PlayerPrefsManager::LoadXPResource(std::string_view key) {
  return store_->GetInt(StoredKey("XPResource_", key), 0);
}
void PlayerPrefsManager::SaveCurrentXP(std::string_view key, float value) {
  // A float, while the maximum below is an int; each load has to match the type of its save.
  store_->SetFloat(StoredKey("CurrentXP_", key), value);
}
float PlayerPrefsManager::LoadCurrentXP(std::string_view key) {
  return store_->GetFloat(StoredKey("CurrentXP_", key), 0.0f);
}
void PlayerPrefsManager::SaveCurrentMaxXP(std::string_view key, std::int32_t value) {
  store_->SetInt(StoredKey("CurrentMaxXP_", key), value);
}
std::int32_t PlayerPrefsManager::LoadCurrentMaxXP(std::string_view key) {
  return store_->GetInt(StoredKey("CurrentMaxXP_", key), 0);
}
void PlayerPrefsManager::SaveXPLevel(std::string_view key, std::int32_t value) {
  store_->SetInt(StoredKey("XPLevel_", key), value);
}
std::int32_t PlayerPrefsManager::LoadXPLevel(std::string_view key) {
  return store_->GetInt(StoredKey("XPLevel_", key), 0);
}
void PlayerPrefsManager::SaveXPProgress(std::string_view key, float value) {
  store_->SetFloat(StoredKey("XPProgress_", key), value);
}
float PlayerPrefsManager::LoadXPProgress(std::string_view key) {
  return store_->GetFloat(StoredKey("XPProgress_", key), 0.0f);
}

// Toilet rooms

void PlayerPrefsManager::SaveWCRoomCharge(std::string_view key, std::int32_t value) {
  store_->SetInt(StoredKey("WCCharge_", key), value);
}
std::int32_t PlayerPrefsManager::LoadWCRoomCharge(std::string_view key) {
  return store_->GetInt(StoredKey("WCCharge_", key), 0);
}
void PlayerPrefsManager::SaveWCRoomAvailable(std::string_view key, bool value) {
  SetBool(StoredKey("WCAvailable_", key), value);
}
bool PlayerPrefsManager::LoadWCRoomAvailable(std::string_view key) {
  return HasKey(StoredKey("WCAvailable_", key));
}
void PlayerPrefsManager::SaveWCChargeNeedAmount(std::string_view key, std::int32_t value) {
  store_->SetInt(StoredKey("ChargeAmount_", key), value);
}
std::int32_t PlayerPrefsManager::LoadWCChargeNeedAmount(std::string_view key,
                                                        std::int32_t defaultValue) {
  return store_->GetInt(StoredKey("ChargeAmount_", key), defaultValue);
}
void PlayerPrefsManager::SaveUnlockWCRoom(std::string_view key, bool value) {
  // This prefix has no underscore at its end: the key "2" is stored as "UnlockWCRoom2". The load
  // must spell it the same way.
  SetBool(StoredKey("UnlockWCRoom", key), value);
}
bool PlayerPrefsManager::LoadUnlockWCRoom(std::string_view key) {
  return GetBool(StoredKey("UnlockWCRoom", key));
}

// Stack capacities

void PlayerPrefsManager::SaveStack(std::string_view key, std::int32_t value) {
  store_->SetInt(StoredKey("Stack_", key), value);
}
std::int32_t PlayerPrefsManager::LoadStack(std::string_view key, std::int32_t defaultValue) {
  return store_->GetInt(StoredKey("Stack_", key), defaultValue);
}

void PlayerPrefsManager::SaveWorkerLevel(std::string_view key, std::int32_t level) {
  // The literal prefix is "KeyName_", so these levels sit apart from the stack capacities under
  // "Stack_" even for equal keys.
  store_->SetInt(StoredKey("KeyName_", key), level);
}
std::int32_t PlayerPrefsManager::LoadWorkerLevel(std::string_view key, std::int32_t defaultValue) {
  return store_->GetInt(StoredKey("KeyName_", key), defaultValue);
}

}  // namespace airport
