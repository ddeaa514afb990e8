#include "game/cleaning/Cleanable_Trigger.h"

#include "game/cleaning/Cleanable.h"
#include "game/cleaning/CleanerProvider.h"
#include "platform/physics/Collider.h"

namespace airport {

void Cleanable_Trigger::Describe(TypeBuilder<Cleanable_Trigger>& t) {
  t.Field<&Cleanable_Trigger::m_Cleanable>("m_Cleanable");
  t.Field<&Cleanable_Trigger::m_Collider>("m_Collider");
  t.Check(&Cleanable_Trigger::CheckData);
}

// Zones report only to the components of their own node.
std::string Cleanable_Trigger::CheckData(const Cleanable_Trigger& trigger) {
  if (!trigger.m_Cleanable) return "m_Cleanable: the spot must be set";
  if (!trigger.m_Collider) return "m_Collider: the spot's zone must be set";
  if (&trigger.m_Collider->GetNode() != &trigger.GetNode()) return "m_Collider: the zone must sit on this node";
  if (!trigger.m_Collider->isTrigger) return "m_Collider: the zone must be a trigger";
  return "";
}

void Cleanable_Trigger::OnCreate() {
  dirt_ = m_Cleanable->CleanableDirtEvent.Connect<&Cleanable_Trigger::OnDirt>(this);
  clean_ = m_Cleanable->CleanableCleanEvent.Connect<&Cleanable_Trigger::OnClean>(this);
}

void Cleanable_Trigger::OnDirt() { m_Collider->SetEnabled(true); }

// A zone switched off reports no exits, so whoever stood in it no longer counts as inside; a body
// still there when the zone comes back on is reported entering again.
void Cleanable_Trigger::OnClean() {
  m_Collider->SetEnabled(false);
  m_Cleanable->HasCleaner = false;
}

void Cleanable_Trigger::OnZoneEnter(Node& other) {
  const CleanerProvider* provider = other.GetComponent<CleanerProvider>();
  if (!provider || !m_Cleanable->IsDirty) return;
  m_Cleanable->HasCleaner = true;
  m_Cleanable->MakeDirty(provider->duration);
}

void Cleanable_Trigger::OnZoneExit(Node& other) {
  if (other.GetComponent<CleanerProvider>()) m_Cleanable->HasCleaner = false;
}

}  // namespace airport
