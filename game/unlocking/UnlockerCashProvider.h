#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace airport {

class PlayerMover;
class ResourceDataScriptable;

// On the player: the cash an unlock spot takes, and the flying note that shows each payment. The
// notes are pictures only; the cash goes from the counter the moment a note is made.
class UnlockerCashProvider final : public Component {
public:
  static constexpr const char* kTypeName = "UnlockerCashProvider";
  static void Describe(TypeBuilder<UnlockerCashProvider>& t);

  ResourceDataScriptable* cashData() const { return CashResourceData; }
  // True unless more is asked than the counter holds.
  bool HasCash(float requestedCash) const;
  // One payment step: a note appears at CashSpawnPointTf, the counter drops by requestedCash and
  // the note flies to cashPoint; the step ends 0.02 s later. Run by the spot's payment routine.
  Routine GetCash(float requestedCash, Node* cashPoint);

  // --- designer data ---
  PlayerMover* m_PlayerMover = nullptr;
  Curve animationCurve;       // the note's path and turn
  Curve animationCurveScale;  // the note's size
  ResourceDataScriptable* CashResourceData = nullptr;
  TemplateRef cashTemplate;  // an item (Stackable), used only as a picture
  Node* CashSpawnPointTf = nullptr;
  Node* CashTargetPointTf = nullptr;  // raised and jittered, the middle of every flight

private:
  static std::string CheckData(const UnlockerCashProvider& provider);
  // The note's 0.5 s flight, run on the note itself so that it ends with it; then the note goes.
  Routine DropAnimation(NodeHandle cash, glm::vec3 target, Handle<UnlockerCashProvider> self);
};

}  // namespace airport
