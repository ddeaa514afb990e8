#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

// One key of a transform channel: a value at a time from the clip's start, in seconds.
struct Vec3Key {
  static constexpr const char* kTypeName = "Vec3Key";
  static void Describe(RecordBuilder<Vec3Key>& r) {
    r.Field<&Vec3Key::time>("time");
    r.Field<&Vec3Key::value>("value");
  }
  float time = 0.0f;
  glm::vec3 value{0.0f};
};

// A designed clip: its name, its length and, if it moves something, keys for the target's local
// position, rotation (Euler angles in degrees) and scale, interpolated in a straight line between
// keys and held before the first and after the last. A channel without keys is left alone.
struct AnimationClip {
  static constexpr const char* kTypeName = "AnimationClip";
  static void Describe(RecordBuilder<AnimationClip>& r) {
    r.Field<&AnimationClip::name>("name");
    r.Field<&AnimationClip::length>("length");
    r.Field<&AnimationClip::loop>("loop");
    r.Field<&AnimationClip::positionKeys>("positionKeys");
    r.Field<&AnimationClip::rotationKeys>("rotationKeys");
    r.Field<&AnimationClip::scaleKeys>("scaleKeys");
  }
  std::string name;
  float length = 1.0f;  // seconds of game time
  bool loop = false;
  std::vector<Vec3Key> positionKeys;
  std::vector<Vec3Key> rotationKeys;
  std::vector<Vec3Key> scaleKeys;
};

// Plays designed clips on a target node (its own node unless `target` is set), in game time: the
// game speed scales clips too. A clip that does not loop plays once, leaves the target at its last
// pose and stops. The keys of a clip are read once, when the player first plays: clips may be
// added later, and a clip's length and loop may change, but not its keys.
class ClipPlayer final : public Component {
public:
  static constexpr const char* kTypeName = "ClipPlayer";
  static void Describe(TypeBuilder<ClipPlayer>& t);

  // Plays the named clip and stops every other. A clip that is playing already goes on from where
  // it is, so that a quick run of plays reads as one. An unknown name changes nothing.
  void Play(std::string_view name);
  // Plays the named clip once those playing now have ended, blending into it over `fadeLength`
  // seconds before they end; at once when nothing plays. Clips queued together play in turn. A
  // looping clip never ends, so nothing queued behind it starts.
  void PlayQueued(std::string_view name, float fadeLength = 0.3f);
  // Stops every clip, queued ones too; the target stays as it is.
  void Stop();
  // Stops the named clip where it plays, leaving the others; what was queued behind it may start.
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool IsPlaying() const;

  void OnEnabled() override;
  void OnFrame() override;

  // --- designer data ---
  std::vector<AnimationClip> clips;
  Node* target = nullptr;
  // A clip that plays from its start whenever the player becomes active and enabled (a lid, a
  // blade, a bounce that runs while its object is shown); empty: none.
  std::string playOnEnable;
  // Only the look depends on this player's poses (a walker's limbs): in a world that nothing
  // draws, its clips keep their time, end and hand over as ever, but the target is not moved.
  bool cullWhenNotDrawn = false;

private:
  // A key made ready to play. A rotation key also holds its quaternion, and how the span from it
  // to the next key turns: where one angle changes, about that one axis, so that at a fraction f
  // of the span the pose is cos(f * halfTurn) * pose + sin(f * halfTurn) * turned, a sine and a
  // cosine a frame in place of three of each.
  struct Key {
    float time;
    glm::vec3 value;
    glm::quat pose{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat turned{1.0f, 0.0f, 0.0f, 0.0f};  // the pose turned half a turn further about the span's axis
    float halfTurn = 0.0f;  // radians
    bool oneAxis = true;  // false: more than one angle changes, so the span blends Euler angles
  };
  struct Track {
    std::uint32_t first = 0, count = 0;  // in keys_
  };
  // Where a clip's keys are, kept with each clip that plays.
  struct ClipTracks {
    Track position, rotation, scale;
  };
  // The key that ends the span of each channel found last: clips go forward in time, so the next
  // frame mostly finds it there or at the next key.
  struct Cursors {
    std::uint32_t position = 1, rotation = 1, scale = 1;
  };
  struct State {
    int clip;
    ClipTracks tracks;
    float time = 0.0f;
    float weight = 1.0f;
    float fadeRate = 0.0f;  // weight per second: rising while it fades in, falling while it fades out
    float fadeLength = 0.0f;  // for a queued clip: the blend it starts with
    bool queued = false;
    Cursors cursors{};
  };

  static std::string CheckData(const ClipPlayer& player);
  int Find(std::string_view name) const;
  void StartQueued();
  void ApplyPose();
  // Makes the clips not seen yet ready to play.
  void BakeClips();
  Track BakeTrack(const std::vector<Vec3Key>& keys, bool rotation);
  glm::vec3 Sample(Track track, float time, std::uint32_t& cursor) const;
  glm::quat SampleRotation(Track track, float time, std::uint32_t& cursor) const;
  // Where the span holding `time` ends among the track's keys: 0 before the first, count after the last.
  std::uint32_t FindSpanEnd(Track track, float time, std::uint32_t& cursor) const;
  // With no clip to play it needs no frame calls until the next one; nor does a culled player
  // whose clips all loop, since nothing can tell where a loop it does not show has got to.
  void PauseWhenIdle() { PauseFrameCalls(!NeedsFrames()); }
  bool NeedsFrames() const;
  bool Culled() const;
  Node& Target() const { return target ? *target : GetNode(); }

  std::vector<State> states_;  // playing ones first, then the queue in order
  std::vector<ClipTracks> baked_;  // per clip
  std::vector<Key> keys_;  // every clip's keys, track after track
};

}  // namespace airport
