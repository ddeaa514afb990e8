#include "app/GameCounts.h"

#include "app/SceneSearch.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/XPResourceData.h"
#include "game/gates/Plane.h"
#include "game/passengers/CustomerSpawnerManager.h"
#include "game/passengers/DeskManager.h"
#include "game/upgrades/UIXPManager.h"
#include "platform/core/World.h"
#include "platform/scene/ValueJson.h"

namespace airport {

namespace {

template <typename T>
T* First(const World& world) {
  const std::vector<T*> found = EverywhereInScene<T>(world);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

GameCounts::GameCounts(const World& world)
    : cash_(First<ResourceDataScriptable>(world)), stars_(First<XPResourceData>(world)), levels_(First<UIXPManager>(world)) {
  for (CustomerSpawnerManager* spawner : EverywhereInScene<CustomerSpawnerManager>(world))
    connections_.push_back(spawner->CustomerSpawnEvent.Connect<&GameCounts::OnSpawned>(this));
  for (Plane* plane : EverywhereInScene<Plane>(world))
    connections_.push_back(plane->PlaneTakeOffEvent.Connect<&GameCounts::OnTakeOff>(this));
  for (DeskManager* desk : EverywhereInScene<DeskManager>(world))
    connections_.push_back(desk->AfterCheckingEvent.Connect<&GameCounts::OnCheckedIn>(this));
  if (ResourceDataScriptable* cash = cash_.Get()) {
    lastCash_ = cash->Value();
    connections_.push_back(cash->ValueChangeEvent.Connect<&GameCounts::OnCashChanged>(this));
  }
}

void GameCounts::OnCashChanged() {
  const float value = cash_->Value();
  if (value > lastCash_) cashCollected_ += static_cast<double>(value) - lastCash_;
  lastCash_ = value;
}

void GameCounts::AppendTo(std::string& summary) const {
  summary += ",\"passengers_spawned\":" + std::to_string(spawned_) +
             ",\"passengers_checked_in\":" + std::to_string(checkedIn_) + ",\"flights\":" + std::to_string(flights_);
  summary += ",\"cash_collected\":";
  AppendJsonNumber(summary, cashCollected_);
  summary += ",\"cash\":";
  const ResourceDataScriptable* cash = cash_.Get();
  AppendJsonNumber(summary, cash ? cash->Value() : 0.0f);
  const XPResourceData* stars = stars_.Get();
  summary += ",\"stars\":" + std::to_string(stars ? stars->Value() : 0);
  const UIXPManager* levels = levels_.Get();
  summary += ",\"level\":" + std::to_string(levels ? levels->LevelNumber() : 0);
}

}  // namespace airport
