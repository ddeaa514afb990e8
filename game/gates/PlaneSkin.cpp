/*
 * Plays the clips and sets the steam of one plane skin, and checks that its data can support both.
 * The lid, blades and bounce each have their own clip player, so a clip on one does not replace a
 * clip on another. Steam has two strengths, applied to all effects in SteamParticleList with
 * values drawn from the world's random generator. Calls come from the plane's effects, apart from
 * the slow blade turn that the skin starts itself on its first frame.
 */
#include "game/gates/PlaneSkin.h"

#include <algorithm>
#include <string_view>
#include <initializer_list>

#include "game/gates/PlaneManager.h"
#include "game/gates/PlaneSkinTfManager.h"
#include "game/gates/Room.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"

namespace airport {

namespace {
// The strong rate and both start speeds are drawn once per effect at each call and then held, so
// neighbouring steam jets differ a little while each one stays even.
constexpr float kStrongSteamRateMin = 15.0f, kStrongSteamRateMax = 18.0f;
constexpr float kStrongSteamSpeedMin = 1.0f, kStrongSteamSpeedMax = 1.2f;
constexpr FloatRange kWeakSteamRate{1.0f, 2.0f};  // picked anew as the effect emits
constexpr float kWeakSteamSpeedMin = 0.8f, kWeakSteamSpeedMax = 1.0f;
constexpr float kWeakSteamSimulationSpeed = 0.8f;

bool HasClip(const ClipPlayer& player, std::string_view name) {
  // Clip names must match exactly, capitals included.
  return std::any_of(player.clips.begin(), player.clips.end(),
                     [name](const AnimationClip& c) { return c.name == name; });
}

// The effects play clips by these names; a player without one would show nothing, silently.
std::string CheckClips(const ClipPlayer* player, const char* field, std::initializer_list<const char*> names) {
  if (!player) return std::string(field) + ": the clip player must be set";
  // Reports the first missing name only; the others show up once that one is there.
  for (const char* name : names)
    if (!HasClip(*player, name)) return std::string(field) + ": needs a clip named \"" + name + "\"";
  return "";
}
}  // namespace

void PlaneSkin::Describe(TypeBuilder<PlaneSkin>& t) {
  t.Field<&PlaneSkin::m_PlaneManager>("m_PlaneManager");
  t.Field<&PlaneSkin::m_PlanTfManager>("m_PlanTfManager");
  t.Field<&PlaneSkin::planeBounceAnimation>("planeBounceAnimation");
  t.Field<&PlaneSkin::planeLidAnimation>("planeLidAnimation");
  t.Field<&PlaneSkin::planeBladeAnimation>("planeBladeAnimation");
  t.Field<&PlaneSkin::SkinKey>("SkinKey");
  t.Field<&PlaneSkin::SteamParticleList>("SteamParticleList");
  t.Value<&PlaneSkin::IsSkinChosen>("IsSkinChosen");
  t.Value<&PlaneSkin::IsCloseLid>("IsCloseLid");
  t.Value<&PlaneSkin::IsLoopBlade>("IsLoopBlade");
  t.Check(&PlaneSkin::CheckData);
}

std::string PlaneSkin::CheckData(const PlaneSkin& skin) {
  if (!skin.m_PlaneManager) return "m_PlaneManager: the plane manager must be set";
  if (!skin.m_PlanTfManager) return "m_PlanTfManager: the skin's sit points must be set";
  const std::size_t seats = skin.m_PlaneManager->StayTransformList.size();
  const std::size_t sits = skin.m_PlanTfManager->PlaneSitTransformList.size();
  // PlaneManager's SetSitPosition reads one sit point per seat marker by index, so fewer would
  // take it past the end of the list. More are allowed.
  if (sits < seats)
    return "m_PlanTfManager: needs a sit point for each of the plane's " + std::to_string(seats) +
           " seat markers, found " + std::to_string(sits);
  // Each check runs only while no problem has been found, so the first message is not overwritten
  // by a later empty one.
  std::string problem = CheckClips(skin.planeBounceAnimation, "planeBounceAnimation", {kBounceClip});
  if (problem.empty()) problem = CheckClips(skin.planeLidAnimation, "planeLidAnimation", {kOpenLidClip, kCloseLidClip});
  if (problem.empty())
    problem = CheckClips(skin.planeBladeAnimation, "planeBladeAnimation", {kBladeFastClip, kBladeSlowClip});
  if (!problem.empty()) return problem;
  for (std::size_t i = 0; i < skin.SteamParticleList.size(); ++i)
    if (!skin.SteamParticleList[i]) return "SteamParticleList[" + std::to_string(i) + "]: must name a particle effect";
  return "";
}

// Blades turn slowly from the start, before any flight event has reached this skin.
void PlaneSkin::OnFirstFrame() { DecreaseBladeSpeed(); }

// Begins with the room's key, so skins with the same SkinKey in rooms with different keys can be
// told apart.
std::string PlaneSkin::PlaneSkinKey() const { return m_PlaneManager->m_Room->RoomKey + SkinKey; }

// --- lid ---

void PlaneSkin::OpenLid() { planeLidAnimation->Play(kOpenLidClip); }

void PlaneSkin::CloseLid() {
  planeLidAnimation->Play(kCloseLidClip);
  IsCloseLid = true;
}

// --- blades ---

void PlaneSkin::IncreaseBladeSpeed() {
  planeBladeAnimation->Play(kBladeFastClip);
  IsLoopBlade = true;
}

void PlaneSkin::DecreaseBladeSpeed() {
  planeBladeAnimation->Play(kBladeSlowClip);
  IsLoopBlade = false;
}

void PlaneSkin::StopBlade() {
  // Asks which clip is running, so the call works after either speed and does nothing when the
  // blades already stand still.
  if (planeBladeAnimation->IsPlaying(kBladeFastClip))
    planeBladeAnimation->Stop(kBladeFastClip);
  else if (planeBladeAnimation->IsPlaying(kBladeSlowClip))
    planeBladeAnimation->Stop(kBladeSlowClip);
}

// --- steam ---

void PlaneSkin::IncreaseSteam() {
  Random& random = GetWorld().GetRandom();
  // Two numbers are drawn per effect, rate before speed, in list order. The generator comes from
  // the world, so a changed number or order of draws changes what later users of it get.
  for (ParticleEffect* steam : SteamParticleList) {
    steam->Play();
    const float rate = random.Range(kStrongSteamRateMin, kStrongSteamRateMax);
    // Both ends of the range are the same, which fixes the rate: a draw of 16.2 gives {16.2,
    // 16.2}. The weak steam passes a real range instead.
    steam->SetEmissionRate({rate, rate});
    // Needed after DecreaseSteam, which leaves the simulation at 0.8; without it the strong steam
    // would keep running slowed.
    steam->SetSimulationSpeed(1.0f);
    const float speed = random.Range(kStrongSteamSpeedMin, kStrongSteamSpeedMax);
    steam->SetStartSpeed({speed, speed});
  }
}

void PlaneSkin::DecreaseSteam() {
  Random& random = GetWorld().GetRandom();
  for (ParticleEffect* steam : SteamParticleList) {
    // Played here too, so weak steam also appears when StopSteam was called before.
    steam->Play();
    steam->SetEmissionRate(kWeakSteamRate);
    // Slows the whole effect, on top of the lower rate and start speed.
    steam->SetSimulationSpeed(kWeakSteamSimulationSpeed);
    const float speed = random.Range(kWeakSteamSpeedMin, kWeakSteamSpeedMax);
    steam->SetStartSpeed({speed, speed});
  }
}

void PlaneSkin::StopSteam() {
  for (ParticleEffect* steam : SteamParticleList) steam->Stop();
}

}  // namespace airport
