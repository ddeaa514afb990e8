/*
 * Plays keyframe clips on a node and blends those that overlap. Play and PlayQueued add entries to
 * states_, where running clips stand before queued ones. OnFrame moves the running clips on, lets
 * StartQueued begin the next when it is due, writes the blended pose and drops what has ended.
 * Clips are baked once into the shared keys_ list, so that sampling a frame does little work. The
 * list is stepped only while frames are needed, so changes to it are followed by PauseWhenIdle.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/core/DesignerLimits.h"

namespace airport {

namespace {

// Game time is a sum of float frame steps; a clip of 0.5 s ends after 30 frames of 1/60 s.
constexpr float kTimeTolerance = 1e-5f;

float SpanFraction(float from, float to, float time) {
  const float span = to - from;
  // Two keys at the same time make an empty span, which counts as finished rather than dividing by
  // zero.
  return span > 0.0f ? (time - from) / span : 1.0f;
}

std::string CheckKeys(const std::vector<Vec3Key>& keys, float length, const std::string& where) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const float time = keys[k].time;
    // Written as a negated range so that a NaN time, for which both comparisons are false, is
    // refused as well.
    if (!(time >= 0.0f && time <= length)) return where + "[" + std::to_string(k) + "].time: must lie within the clip";
    // Equal times are allowed and make the value jump.
    if (k > 0 && time < keys[k - 1].time) return where + "[" + std::to_string(k) + "].time: keys must be in time order";
  }
  return "";
}

}  // namespace

void ClipPlayer::Describe(TypeBuilder<ClipPlayer>& t) {
  t.Field<&ClipPlayer::clips>("clips");
  t.Field<&ClipPlayer::target>("target");
  t.Field<&ClipPlayer::playOnEnable>("playOnEnable");
  t.Field<&ClipPlayer::cullWhenNotDrawn>("cullWhenNotDrawn");
  t.Operation<&ClipPlayer::Play>("Play");
  t.Operation<static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Stop)>("Stop");
  t.Check(&ClipPlayer::CheckData);
}

std::string ClipPlayer::CheckData(const ClipPlayer& player) {
  for (std::size_t i = 0; i < player.clips.size(); ++i) {
    const AnimationClip& clip = player.clips[i];
    const std::string where = "clips[" + std::to_string(i) + "]";
    if (clip.name.empty()) return where + ".name: a clip needs a name";
    // Find returns the first match, so a second clip of the same name could not be reached.
    for (std::size_t j = 0; j < i; ++j)
      if (player.clips[j].name == clip.name) return where + ".name: \"" + clip.name + "\" is used twice";
    if (std::string problem = CheckAboveZero(where + ".length", clip.length, designer_limits::kSeconds); !problem.empty())
      return problem;
    for (const auto& [keys, name] : {std::pair{&clip.positionKeys, ".positionKeys"},
                                     std::pair{&clip.rotationKeys, ".rotationKeys"},
                                     std::pair{&clip.scaleKeys, ".scaleKeys"}}) {
      std::string problem = CheckKeys(*keys, clip.length, where + name);
      if (!problem.empty()) return problem;
    }
  }
  if (!player.playOnEnable.empty() && player.Find(player.playOnEnable) < 0)
    return "playOnEnable: no clip is named \"" + player.playOnEnable + "\"";
  return "";
}

void ClipPlayer::OnEnabled() {
  if (playOnEnable.empty()) return;
  states_.clear();  // from its start, each time
  Play(playOnEnable);
}

int ClipPlayer::Find(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

void ClipPlayer::Play(std::string_view name) {
  const int clip = Find(name);
  if (clip < 0) return;
  BakeClips();
  float time = 0.0f;
  // A clip that is already running goes on from its present time, so repeated calls do not restart
  // it; other running clips, fades and the queue are dropped.
  for (const State& s : states_)
    if (s.clip == clip && !s.queued) time = s.time;
  states_.clear();
  states_.push_back(State{.clip = clip, .tracks = baked_[static_cast<std::size_t>(clip)], .time = time});
  PauseWhenIdle();
  // Poses the node now rather than at the next frame.
  ApplyPose();
}

void ClipPlayer::PlayQueued(std::string_view name, float fadeLength) {
  const int clip = Find(name);
  if (clip < 0) return;
  BakeClips();
  states_.push_back(State{.clip = clip,
                          .tracks = baked_[static_cast<std::size_t>(clip)],
                          .weight = 0.0f,
                          .fadeLength = std::max(fadeLength, 0.0f),
                          .queued = true});
  // With nothing running, the clip starts at once instead of waiting for a frame.
  StartQueued();
  PauseWhenIdle();
}

void ClipPlayer::Stop() {
  states_.clear();
  PauseWhenIdle();
}

void ClipPlayer::Stop(std::string_view name) {
  const int clip = Find(name);
  // Entries of this clip still waiting in the queue stay there. An unknown name gives -1, which
  // matches no entry.
  std::erase_if(states_, [clip](const State& s) { return s.clip == clip && !s.queued; });
  StartQueued();
  PauseWhenIdle();
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  const int clip = Find(name);
  for (const State& s : states_)
    if (s.clip == clip && !s.queued) return true;
  return false;
}

bool ClipPlayer::IsPlaying() const {
  for (const State& s : states_)
    if (!s.queued) return true;
  return false;
}

// Starts at most the first queued clip, once each running clip is within the fade length of its
// end; a running loop holds the queue back. For a 1 s clip and a fade of 0.25 s, the next one
// starts at 0.75 s.
void ClipPlayer::StartQueued() {
  const auto next = std::find_if(states_.begin(), states_.end(), [](const State& s) { return s.queued; });
  if (next == states_.end()) return;
  const float fade = next->fadeLength;
  bool anyPlaying = false;
  for (const State& s : states_) {
    if (s.queued) continue;
    const AnimationClip& clip = clips[static_cast<std::size_t>(s.clip)];
    if (clip.loop || s.time + fade + kTimeTolerance < clip.length) return;  // not near its end yet
    anyPlaying = true;
  }
  next->queued = false;
  next->time = 0.0f;
  // With nothing to fade from, or no fade wanted, the new clip takes full weight in one step.
  if (!anyPlaying || fade <= 0.0f) {
    next->weight = 1.0f;
    for (State& s : states_)
      if (&s != &*next && !s.queued) s.weight = 0.0f;
    return;
  }
  next->weight = 0.0f;
  next->fadeRate = 1.0f / fade;
  // Scaled by the present weight, so that clips caught in mid fade also reach 0 just as the new
  // one reaches 1: over 0.25 s, weight 1 falls by 4 per second and weight 0.5 by 2.
  for (State& s : states_)
    if (&s != &*next && !s.queued) s.fadeRate = -s.weight / fade;
}

void ClipPlayer::OnFrame() {
  if (states_.empty()) {
    PauseWhenIdle();
    return;
  }
  const float dt = GetWorld().DeltaTime();
  for (State& s : states_) {
    if (s.queued) continue;
    s.time += dt;
    // A loop's time goes round within its length, so that the pose needs no division.
    const AnimationClip& clip = clips[static_cast<std::size_t>(s.clip)];
    if (clip.loop && s.time >= clip.length) s.time = std::fmod(s.time, clip.length);
    if (s.fadeRate == 0.0f) continue;
    s.weight = std::clamp(s.weight + s.fadeRate * dt, 0.0f, 1.0f);
    // Only a finished fade-in is cleared; a fade-out keeps its negative rate, by which the removal
    // below knows it.
    if (s.fadeRate > 0.0f && s.weight == 1.0f) s.fadeRate = 0.0f;
  }
  // Comes before the pose, so that a clip due in this frame is already part of it.
  StartQueued();
  ApplyPose();
  // Ended clips go after their last pose has been shown.
  std::erase_if(states_, [this](const State& s) {
    if (s.queued) return false;
    const AnimationClip& clip = clips[static_cast<std::size_t>(s.clip)];
    const bool ended = !clip.loop && s.time + kTimeTolerance >= clip.length;
    const bool fadedOut = s.fadeRate < 0.0f && s.weight <= 0.0f;
    return ended || fadedOut;
  });
  StartQueued();
  PauseWhenIdle();
}

void ClipPlayer::BakeClips() {
  // baked_ runs parallel to clips, and only clips beyond its size are baked. Keys altered after
  // that have no effect on playback.
  for (std::size_t c = baked_.size(); c < clips.size(); ++c) {
    const AnimationClip& clip = clips[c];
    baked_.push_back(ClipTracks{.position = BakeTrack(clip.positionKeys, false),
                                .rotation = BakeTrack(clip.rotationKeys, true),
                                .scale = BakeTrack(clip.scaleKeys, false)});
  }
}

// Appends one track's keys to keys_ and returns their place as an offset and a count, which stay
// valid when keys_ grows. For rotations it also prepares the spans where a single axis turns,
// which SampleRotation can then compute without converting angles.
ClipPlayer::Track ClipPlayer::BakeTrack(const std::vector<Vec3Key>& keys, bool rotation) {
  const Track track{.first = static_cast<std::uint32_t>(keys_.size()),
                    .count = static_cast<std::uint32_t>(keys.size())};
  for (std::size_t k = 0; k < keys.size(); ++k) {
    Key& baked = keys_.emplace_back(Key{.time = keys[k].time, .value = keys[k].value});
    if (!rotation) continue;
    baked.pose = EulerToQuat(keys[k].value);
    // The last key has no span after it to prepare.
    if (k + 1 == keys.size()) break;
    const glm::vec3 change = keys[k + 1].value - keys[k].value;
    const int changed = (change.x != 0.0f) + (change.y != 0.0f) + (change.z != 0.0f);
    if (changed > 1) {
      baked.oneAxis = false;
      continue;
    }
    if (changed == 0) continue;
    const int axis = change.x != 0.0f ? 0 : change.y != 0.0f ? 1 : 2;
    // A turn of half a turn more multiplies that axis's factor of the pose by the axis itself.
    glm::vec3 halfTurnOn = keys[k].value;
    halfTurnOn[axis] += 180.0f;
    baked.turned = EulerToQuat(halfTurnOn);
    // Quaternions work with half the angle: a turn of 90 degrees is stored as about 0.785 radians.
    baked.halfTurn = 0.5f * glm::radians(change[axis]);
  }
  return track;
}

// The search starts from the cursor, the end found last, unless time has gone back before it.
std::uint32_t ClipPlayer::FindSpanEnd(Track track, float time, std::uint32_t& cursor) const {
  const Key* keys = &keys_[track.first];
  // Needs a track with at least one key. The result 0 means at or before the first key and the key
  // count means at or past the last; otherwise time lies between keys end - 1 and end. With keys
  // at 0, 1 and 2, time 1.5 gives 2.
  if (time <= keys[0].time) return 0;
  std::uint32_t end = cursor;
  // A loop that has gone round, or a cursor not yet used, searches from the first span again.
  if (end < 1 || end > track.count || time < keys[end - 1].time) end = 1;
  while (end < track.count && time >= keys[end].time) ++end;
  cursor = end;
  return end;
}

glm::vec3 ClipPlayer::Sample(Track track, float time, std::uint32_t& cursor) const {
  const std::uint32_t end = FindSpanEnd(track, time, cursor);
  const Key* keys = &keys_[track.first];
  if (end == 0) return keys[0].value;
  if (end == track.count) return keys[end - 1].value;
  const Key& a = keys[end - 1];
  const Key& b = keys[end];
  return a.value + (b.value - a.value) * SpanFraction(a.time, b.time, time);
}

glm::quat ClipPlayer::SampleRotation(Track track, float time, std::uint32_t& cursor) const {
  const std::uint32_t end = FindSpanEnd(track, time, cursor);
  const Key* keys = &keys_[track.first];
  if (end == 0) return keys[0].pose;
  if (end == track.count) return keys[end - 1].pose;
  const Key& from = keys[end - 1];
  const Key& to = keys[end];
  const float fraction = SpanFraction(from.time, to.time, time);
  // The angles are blended, not the poses, so the turn follows the angles set in the keys.
  if (!from.oneAxis) return EulerToQuat(from.value + (to.value - from.value) * fraction);
  if (from.halfTurn == 0.0f) return from.pose;
  const float angle = fraction * from.halfTurn;
  // The two poses are at right angles as quaternions, so the sum keeps unit length. From 0 to 90
  // degrees, the fraction 0.5 gives a turn of 45. A span from 0 to 360 makes a full turn, which a
  // blend of its two equal end poses would not.
  return std::cos(angle) * from.pose + std::sin(angle) * from.turned;
}

bool ClipPlayer::Culled() const { return cullWhenNotDrawn && !GetWorld().IsDrawn(); }

bool ClipPlayer::NeedsFrames() const {
  if (states_.empty()) return false;
  // Out of sight, a steady loop changes nothing that matters, while a clip with an end must still
  // reach it so that the queue moves on.
  if (!Culled()) return true;
  // What is queued behind a loop never starts; a clip that ends or fades changes what plays.
  for (const State& s : states_)
    if (!s.queued && (!clips[static_cast<std::size_t>(s.clip)].loop || s.fadeRate != 0.0f)) return true;
  return false;
}

// Each channel is averaged only over the running clips that have keys for it; a channel without
// any leaves the node's own value untouched.
void ClipPlayer::ApplyPose() {
  if (Culled()) return;
  glm::vec3 position(0.0f), scale(0.0f);
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  float positionWeight = 0.0f, rotationWeight = 0.0f, scaleWeight = 0.0f;
  for (State& s : states_) {
    if (s.queued || s.weight <= 0.0f) continue;
    const ClipTracks& tracks = s.tracks;
    // A clip can step past its end in its last frame; the limit makes it show its final pose.
    const float time = std::min(s.time, clips[static_cast<std::size_t>(s.clip)].length);
    const float w = s.weight;
    if (tracks.position.count > 0) {
      position += w * Sample(tracks.position, time, s.cursors.position);
      positionWeight += w;
    }
    if (tracks.scale.count > 0) {
      scale += w * Sample(tracks.scale, time, s.cursors.scale);
      scaleWeight += w;
    }
    if (tracks.rotation.count > 0) {
      const glm::quat q = SampleRotation(tracks.rotation, time, s.cursors.rotation);
      // Folds the clips in one by one, each by its share of the weight so far: weights 0.25 and
      // then 0.75 turn three quarters of the way to the second, and three equal weights use 1/2
      // and then 1/3.
      rotation = rotationWeight == 0.0f ? q : Slerp(rotation, q, w / (rotationWeight + w));
      rotationWeight += w;
    }
  }
  Node& node = Target();
  // The division matters when weights do not add up to 1: a clip at weight 0.3 that alone has
  // position keys still sets its full position.
  if (positionWeight > 0.0f) node.SetLocalPosition(position / positionWeight);
  if (scaleWeight > 0.0f) node.SetLocalScale(scale / scaleWeight);
  if (rotationWeight > 0.0f) node.SetLocalRotation(rotation);
}

}  // namespace airport
