#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

class ClipPlayer;
class ParticleEffect;
class PlaneManager;
class PlaneSkinTfManager;

// One complete look of a plane: its lid, blades, bounce, steam and sit points. The plane's effects
// reach the skin shown now; the skin plays what they ask for.
class PlaneSkin final : public Component {
public:
  static constexpr const char* kTypeName = "PlaneSkin";
  static void Describe(TypeBuilder<PlaneSkin>& t);

  // The clips the skin's players must hold.
  static constexpr const char* kOpenLidClip = "OpenLid";
  static constexpr const char* kCloseLidClip = "CloseLid";
  static constexpr const char* kBladeFastClip = "PlaneBladeFast_anim";
  static constexpr const char* kBladeSlowClip = "PlaneBladeSlow_anim";
  static constexpr const char* kBounceClip = "AirplaneBounce_anim";

  // --- lid ---
  void OpenLid();
  void CloseLid();
  // --- blades ---
  void IncreaseBladeSpeed();
  void DecreaseBladeSpeed();
  // Stops the fast clip if it plays, else the slow one.
  void StopBlade();
  // --- steam ---
  // Strong steam: each effect its own constant rate in [15, 18] and start speed in [1, 1.2].
  void IncreaseSteam();
  // Weak steam: a rate between 1 and 2, slower, each effect its own start speed in [0.8, 1].
  void DecreaseSteam();
  void StopSteam();

  // The plane manager's room's RoomKey followed by SkinKey: the skin's part of its "Skin_" key,
  // the same key as the room skin of the same SkinKey.
  std::string PlaneSkinKey() const;

  void OnFirstFrame() override;

  // --- designer data ---
  PlaneManager* m_PlaneManager = nullptr;
  PlaneSkinTfManager* m_PlanTfManager = nullptr;
  ClipPlayer* planeBounceAnimation = nullptr;
  ClipPlayer* planeLidAnimation = nullptr;
  ClipPlayer* planeBladeAnimation = nullptr;
  std::string SkinKey;
  std::vector<ParticleEffect*> SteamParticleList;

  // --- state ---
  bool IsSkinChosen = false;  // this skin was taken
  bool IsCloseLid = false;    // the lid was closed; cleared when the skin is taken
  bool IsLoopBlade = false;   // the fast blade clip was started last

private:
  static std::string CheckData(const PlaneSkin& skin);
};

}  // namespace airport
