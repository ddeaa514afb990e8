/*
 * Tallies what happens in a run and writes the tallies as JSON members. The constructor walks the
 * spawned world once, connects handlers to the events it finds and keeps handles to objects whose
 * state is read later. Event counts grow during the frames, while unlocks, staff, tutorials and
 * balances are sampled in AppendTo. A spawner, desk or plane that enters the world after
 * construction is not connected, so the scene has to be spawned first.
 */
#include "app/GameCounts.h"

#include "app/SceneSearch.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/XPResourceData.h"
#include "game/gates/Plane.h"
#include "game/passengers/Customer.h"
#include "game/passengers/CustomerSpawnerManager.h"
#include "game/cleaning/Cleaner.h"
#include "game/passengers/DeskManager.h"
#include "game/staff/Cashier.h"
#include "game/staff/Guard.h"
#include "game/staff/Porter.h"
#include "game/toilets/WCRoomService.h"
#include "game/tutorial/TutorialBase.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/StarUnlockers.h"
#include "game/upgrades/UIXPManager.h"
#include "platform/core/World.h"
#include "platform/scene/ValueJson.h"

namespace airport {

namespace {

// Gives the first match of the search, or null when the scene has none; AppendTo then reports 0
// for it.
template <typename T>
T* First(const World& world) {
  const std::vector<T*> found = EverywhereInScene<T>(world);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

GameCounts::GameCounts(const World& world)
    : world_(world),
      cash_(First<ResourceDataScriptable>(world)), stars_(First<XPResourceData>(world)), levels_(First<UIXPManager>(world)) {
  // Each handler is bound to this object's address, so the object must stay where it is; the
  // connections are kept as long as it lives.
  for (CustomerSpawnerManager* spawner : EverywhereInScene<CustomerSpawnerManager>(world))
    connections_.push_back(spawner->CustomerSpawnEvent.Connect<&GameCounts::OnSpawned>(this));
  for (Plane* plane : EverywhereInScene<Plane>(world))
    connections_.push_back(plane->PlaneTakeOffEvent.Connect<&GameCounts::OnTakeOff>(this));
  for (DeskManager* desk : EverywhereInScene<DeskManager>(world)) {
    connections_.push_back(desk->AfterCheckingEvent.Connect<&GameCounts::OnCheckedIn>(this));
    connections_.push_back(desk->CustomerExitEvent.Connect<&GameCounts::OnExited>(this));
  }
  for (WCRoomService* stall : EverywhereInScene<WCRoomService>(world))
    connections_.push_back(stall->WCUsedEvent.Connect<&GameCounts::OnWCUsed>(this));
  for (CarCheckingDesk* desk : EverywhereInScene<CarCheckingDesk>(world))
    connections_.push_back(desk->AfterCheckingEvent.Connect<&GameCounts::OnCarCheckedIn>(this));
  for (PlaceUnlocker* spot : EverywhereInScene<PlaceUnlocker>(world)) cashSpots_.push_back(spot);
  for (StarCountUnlocker* spot : EverywhereInScene<StarCountUnlocker>(world)) starSpots_.push_back(spot);
  // Workers are held by node, because being hired shows in whether the node is active. All four
  // kinds share one list, so a node with two of these components would count twice.
  for (const Cashier* cashier : EverywhereInScene<Cashier>(world)) staff_.emplace_back(&cashier->GetNode());
  for (const Cleaner* cleaner : EverywhereInScene<Cleaner>(world)) staff_.emplace_back(&cleaner->GetNode());
  for (const Porter* porter : EverywhereInScene<Porter>(world)) staff_.emplace_back(&porter->GetNode());
  for (const Guard* guard : EverywhereInScene<Guard>(world)) staff_.emplace_back(&guard->GetNode());
  for (TutorialBase* tutorial : EverywhereInScene<TutorialBase>(world)) tutorials_.push_back(tutorial);
  // The balance at this moment is the baseline, so cash loaded from an earlier run does not count
  // as collected.
  if (ResourceDataScriptable* cash = cash_.Get()) {
    lastCash_ = cash->Value();
    connections_.push_back(cash->ValueChangeEvent.Connect<&GameCounts::OnCashChanged>(this));
  }
}

// The handler gets no amount, so the change is derived from the last value seen: going from 100 to
// 130 adds 30 to the collected cash, and then from 130 to 90 adds 40 to the spent cash. An
// unchanged value adds nothing. The differences and sums are doubles, which keeps small amounts
// from being lost in a large total.
void GameCounts::OnCashChanged() {
  const float value = cash_->Value();
  if (value > lastCash_) cashCollected_ += static_cast<double>(value) - lastCash_;
  if (value < lastCash_) cashSpent_ += static_cast<double>(lastCash_) - value;
  lastCash_ = value;
}

// The text starts with a comma, so the caller must already have written a member of an open
// object.
void GameCounts::AppendTo(std::string& summary) const {
  summary += ",\"passengers_spawned\":" + std::to_string(spawned_) +
             ",\"passengers_checked_in\":" + std::to_string(checkedIn_) + ",\"flights\":" + std::to_string(flights_);
  summary += ",\"cash_collected\":";
  AppendJsonNumber(summary, cashCollected_);
  summary += ",\"cash_spent\":";
  AppendJsonNumber(summary, cashSpent_);
  summary += ",\"cash\":";
  const ResourceDataScriptable* cash = cash_.Get();
  AppendJsonNumber(summary, cash ? cash->Value() : 0.0f);
  const XPResourceData* stars = stars_.Get();
  summary += ",\"stars\":" + std::to_string(stars ? stars->Value() : 0);
  const UIXPManager* levels = levels_.Get();
  summary += ",\"level\":" + std::to_string(levels ? levels->LevelNumber() : 0);
  summary += ",\"cars_checked_in\":" + std::to_string(carsCheckedIn_);
  // Each handle is tested before it is followed, so an object that has gone adds 0; otherwise the
  // bool adds 0 or 1.
  int unlocked = 0;
  for (const Handle<PlaceUnlocker>& spot : cashSpots_) unlocked += spot && spot->IsUnlocked();
  for (const Handle<StarCountUnlocker>& spot : starSpots_) unlocked += spot && spot->IsUnlocked();
  summary += ",\"spots_unlocked\":" + std::to_string(unlocked);
  int hired = 0;
  for (const NodeHandle& worker : staff_) hired += worker && worker.Get()->ActiveInHierarchy();
  summary += ",\"staff_hired\":" + std::to_string(hired);
  // Passengers come and go during the run, so they are searched for now instead of being held;
  // nodes already destroyed are skipped.
  std::size_t alive = 0;
  for (const Customer* passenger : EverywhereInScene<Customer>(world_)) alive += !passenger->GetNode().IsDestroyed();
  summary += ",\"wc_visits\":" + std::to_string(wcVisits_) + ",\"passengers_exited\":" + std::to_string(exited_) +
             ",\"passengers_alive\":" + std::to_string(alive);
  int tutorialsDone = 0;
  for (const Handle<TutorialBase>& tutorial : tutorials_) tutorialsDone += tutorial && tutorial->IsDone();
  summary += ",\"tutorials_done\":" + std::to_string(tutorialsDone);
}

}  // namespace airport
