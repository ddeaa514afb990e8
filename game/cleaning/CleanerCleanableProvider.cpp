/*
 * Picks a cleaner's next spot by scanning the current skin afresh on each call, so a change of
 * skin or new dirt counts from the next call on.
 */
#include "game/cleaning/CleanerCleanableProvider.h"

#include "game/cleaning/Cleanable.h"
#include "game/gates/Room.h"
#include "game/upgrades/SkinManager.h"

namespace airport {

void CleanerCleanableProvider::Describe(TypeBuilder<CleanerCleanableProvider>& t) {
  t.Field<&CleanerCleanableProvider::m_Room>("m_Room");
  t.Value<&CleanerCleanableProvider::NeedCleaning>("NeedCleaning");
  t.Check(&CleanerCleanableProvider::CheckData);
}

std::string CleanerCleanableProvider::CheckData(const CleanerCleanableProvider& provider) {
  return provider.m_Room ? "" : "m_Room: the room the cleaner serves must be set";
}

bool CleanerCleanableProvider::NeedCleaning() const {
  Cleanable* spot = nullptr;
  return GetCleanableTask(spot);
}

bool CleanerCleanableProvider::GetCleanableTask(Cleanable*& cleanableTask) const {
  // Cleared first, so that a false result never leaves the caller holding a spot from an earlier
  // call.
  cleanableTask = nullptr;
  const SkinManager* skin = m_Room->CurrentSkin();
  // A room without a current skin counts as clean.
  if (!skin) return false;
  for (Cleanable* spot : skin->CleanableList)
    if (spot->IsDirty) {
      cleanableTask = spot;
      return true;
    }
  return false;
}

}  // namespace airport
