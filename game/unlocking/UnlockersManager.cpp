/*
 * Starts the setup of the unlockers from one place, so that its order is that of the three lists
 * and not of the components' own creation. CheckData looks through the lists for empty and
 * repeated entries, and OnCreate then walks them without further tests.
 */
#include "game/unlocking/UnlockersManager.h"

#include <algorithm>

#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/StarUnlockers.h"

namespace airport {

namespace {
// A missing entry would be set up as nothing; one listed twice would run its actions twice.
template <typename T>
std::string CheckList(const std::vector<T*>& list, const char* field) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
    if (!list[i]) return entry + ": must name an unlocker";
    // Searches only the entries before this one, so the later copy is reported: for A, B, A the
    // message names [2]. Empty entries have been turned away by then.
    if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), list[i]) != list.begin() + static_cast<std::ptrdiff_t>(i))
      return entry + ": is listed twice, and would run its actions twice";
  }
  return "";
}
}  // namespace

void UnlockersManager::Describe(TypeBuilder<UnlockersManager>& t) {
  t.Field<&UnlockersManager::PlaceUnlockers>("PlaceUnlockers");
  t.Field<&UnlockersManager::PlaceXPUnlockers>("PlaceXPUnlockers");
  t.Field<&UnlockersManager::ThemeUnlockers>("ThemeUnlockers");
  t.Check(&UnlockersManager::CheckData);
}

std::string UnlockersManager::CheckData(const UnlockersManager& manager) {
  // Each list is checked only if those before it had no problem, so one fault is reported at a
  // time.
  std::string problem = CheckList(manager.PlaceUnlockers, "PlaceUnlockers");
  if (problem.empty()) problem = CheckList(manager.PlaceXPUnlockers, "PlaceXPUnlockers");
  if (problem.empty()) problem = CheckList(manager.ThemeUnlockers, "ThemeUnlockers");
  return problem;
}

void UnlockersManager::OnCreate() {
  for (PlaceUnlocker* spot : PlaceUnlockers) spot->Initial();
  for (PlaceXPUnlocker* unlocker : PlaceXPUnlockers) unlocker->Initial();
  for (ThemeUnlocker* unlocker : ThemeUnlockers) unlocker->Initial();
}

}  // namespace airport
