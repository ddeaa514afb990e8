// Clip players in frames of 1/60 s: playing, ending, queueing with a blend, and moving a target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

AnimationClip Clip(std::string name, float length, std::vector<Vec3Key> positions = {}, bool loop = false) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.loop = loop;
  clip.positionKeys = std::move(positions);
  return clip;
}

class ClipPlayerTest : public ::testing::Test {
protected:
  ClipPlayerTest() {
    Node& node = world.CreateNode("Counter");
    player = &node.AddComponent<ClipPlayer>();
    target = &world.CreateNode("Label", &node);
    player->target = target;
    // Slides the label 2 units along x over its second.
    player->clips.push_back(Clip("Slide", 1.0f, {{0, {0, 0, 0}}, {1, {2, 0, 0}}}));
    player->clips.push_back(Clip("Rise", 1.0f, {{0, {0, 0, 0}}, {1, {0, 4, 0}}}));
    player->clips.push_back(Clip("Pulse", 0.5f));
    player->clips.push_back(Clip("Idle", 0.5f, {{0, {0, 1, 0}}}, true));
    world.Spawn(node);
    world.RunFrame(kFrame);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(kFrame);
  }
  float X() const { return target->LocalPosition().x; }

  World world;
  ClipPlayer* player = nullptr;
  Node* target = nullptr;
};

TEST_F(ClipPlayerTest, AClipPlaysForItsLengthAndLeavesItsLastPose) {
  player->Play("Slide");
  EXPECT_TRUE(player->IsPlaying("Slide"));
  EXPECT_EQ(X(), 0.0f);  // the first pose at once
  Frames(30);
  EXPECT_NEAR(X(), 1.0f, 1e-4f);
  Frames(29);
  EXPECT_TRUE(player->IsPlaying("Slide"));
  Frames(1);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_NEAR(X(), 2.0f, 1e-5f);
  Frames(10);
  EXPECT_NEAR(X(), 2.0f, 1e-5f);
}

// With nothing to play the player rests out of the frame loop; each way of playing brings it back.
TEST_F(ClipPlayerTest, AnIdlePlayerRestsAndPlaysAgainWhenToldTo) {
  struct Case {
    const char* name;
    void (*play)(ClipPlayer&);
  };
  const Case cases[] = {
      {"Play", [](ClipPlayer& p) { p.Play("Slide"); }},
      {"PlayQueued", [](ClipPlayer& p) { p.PlayQueued("Slide"); }},
  };
  for (const Case& c : cases) {
    player->Play("Pulse");
    Frames(40);  // the pulse has ended
    EXPECT_TRUE(player->FrameCallsPaused()) << c.name;
    target->SetLocalPosition({0, 0, 0});
    c.play(*player);
    Frames(30);
    EXPECT_NEAR(X(), 1.0f, 1e-4f) << c.name;
    player->Stop();
    EXPECT_TRUE(player->FrameCallsPaused()) << c.name;
  }
}

TEST_F(ClipPlayerTest, PlayingAPlayingClipAgainGoesOnFromWhereItIs) {
  player->Play("Slide");
  Frames(30);
  player->Play("Slide");
  EXPECT_NEAR(X(), 1.0f, 1e-4f);
  Frames(30);
  EXPECT_FALSE(player->IsPlaying("Slide"));
}

TEST_F(ClipPlayerTest, PlayingAnotherClipStopsTheFirstAndStopLeavesThePose) {
  player->Play("Slide");
  Frames(15);
  player->Play("Pulse");
  EXPECT_FALSE(player->IsPlaying("Slide"));
  EXPECT_TRUE(player->IsPlaying("Pulse"));
  player->Play("Rise");
  Frames(15);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  const glm::vec3 held = target->LocalPosition();
  Frames(5);
  EXPECT_EQ(target->LocalPosition(), held);
  EXPECT_NEAR(held.y, 1.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, StoppingOneClipByNameLetsWhatWasQueuedBehindItStart) {
  player->Play("Idle");
  player->PlayQueued("Pulse");
  player->Stop("Slide");  // not playing: nothing changes
  EXPECT_TRUE(player->IsPlaying("Idle"));
  EXPECT_FALSE(player->IsPlaying("Pulse"));
  player->Stop("Idle");
  EXPECT_FALSE(player->IsPlaying("Idle"));
  EXPECT_TRUE(player->IsPlaying("Pulse"));
}

TEST_F(ClipPlayerTest, AnUnknownClipChangesNothing) {
  player->Play("Slide");
  player->Play("Missing");
  player->PlayQueued("Missing");
  EXPECT_TRUE(player->IsPlaying("Slide"));
  EXPECT_FALSE(player->IsPlaying("Missing"));
}

TEST_F(ClipPlayerTest, AQueuedClipStartsAtOnceWhenNothingPlays) {
  player->PlayQueued("Pulse");
  EXPECT_TRUE(player->IsPlaying("Pulse"));
}

TEST_F(ClipPlayerTest, AQueuedClipBlendsInOverTheLastStretchOfThePlayingOne) {
  player->Play("Slide");
  player->PlayQueued("Rise", 0.25f);
  Frames(44);
  EXPECT_FALSE(player->IsPlaying("Rise"));  // waits until 0.25 s before the end
  Frames(8);  // slide at 0.87 s: the rise has run 0.12 s and weighs about half
  EXPECT_TRUE(player->IsPlaying("Rise"));
  const glm::vec3 blended = target->LocalPosition();
  EXPECT_NEAR(blended.x, 0.5f * 2 * (52.0f / 60.0f), 0.1f);
  EXPECT_NEAR(blended.y, 0.5f * 4 * (7.0f / 60.0f), 0.1f);
  Frames(10);
  EXPECT_FALSE(player->IsPlaying("Slide"));
  EXPECT_TRUE(player->IsPlaying("Rise"));
  EXPECT_NEAR(target->LocalPosition().x, 0.0f, 1e-4f);  // the rise alone moves the label now
}

TEST_F(ClipPlayerTest, QueuedClipsPlayInTurn) {
  player->Play("Pulse");
  player->PlayQueued("Slide", 0.0f);
  player->PlayQueued("Pulse", 0.0f);
  Frames(30);
  EXPECT_TRUE(player->IsPlaying("Slide"));
  EXPECT_FALSE(player->IsPlaying("Pulse"));
  Frames(60);
  EXPECT_TRUE(player->IsPlaying("Pulse"));
}

TEST_F(ClipPlayerTest, ALoopingClipNeverEndsSoNothingQueuedBehindItStarts) {
  player->Play("Idle");
  player->PlayQueued("Pulse");
  Frames(120);
  EXPECT_TRUE(player->IsPlaying("Idle"));
  EXPECT_FALSE(player->IsPlaying("Pulse"));
}

// A loop starts over at its end, round after round, and a play of it meanwhile goes on from there.
TEST_F(ClipPlayerTest, ALoopingClipGoesRoundFromItsStartAgainAndAgain) {
  player->clips.push_back(Clip("Sway", 0.5f, {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}}, true));
  player->Play("Sway");
  struct Case {
    int frames;  // from the start
    float x;
  };
  int played = 0;
  for (const Case& c : {Case{15, 0.5f}, Case{45, 0.5f}, Case{60, 0.0f}, Case{66, 0.2f}, Case{615, 0.5f}}) {
    Frames(c.frames - played);
    played = c.frames;
    EXPECT_NEAR(X(), c.x, 1e-3f) << "after " << c.frames << " frames";
  }
  player->Play("Sway");
  EXPECT_NEAR(X(), 0.5f, 1e-3f);
}

TEST_F(ClipPlayerTest, TheGameSpeedScalesClips) {
  world.SetTimeScale(2.0f);
  player->Play("Pulse");
  Frames(14);
  EXPECT_TRUE(player->IsPlaying("Pulse"));
  Frames(1);
  EXPECT_FALSE(player->IsPlaying("Pulse"));
}

TEST_F(ClipPlayerTest, RotationAndScaleKeysTurnAndGrowTheTarget) {
  AnimationClip spin = Clip("Spin", 1.0f);
  spin.rotationKeys = {{0, {0, 0, 0}}, {1, {0, 90, 0}}};
  spin.scaleKeys = {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}};
  player->clips.push_back(spin);
  player->Play("Spin");
  Frames(30);
  EXPECT_NEAR(target->LocalEulerAngles().y, 45.0f, 0.5f);
  EXPECT_NEAR(target->LocalScale().x, 2.0f, 1e-4f);  // held after its last key
}

// The designed turns, frame by frame over more than a round, against Euler angles interpolated in
// a straight line between keys: a leg's swing, a head looking round, a pump (one angle fixed, one
// moving), a blade's whole turn in one span, a span that changes two angles at once, and a hold
// after the last key.
TEST_F(ClipPlayerTest, TurnsFollowTheEulerAnglesOfTheirKeysFrameByFrame) {
  struct Case {
    const char* name;
    float length;
    bool loop;
    std::vector<Vec3Key> keys;
  };
  const Case cases[] = {
      {"swing", 0.6f, true, {{0, {0, 0, 0}}, {0.15f, {30, 0, 0}}, {0.45f, {-30, 0, 0}}, {0.6f, {0, 0, 0}}}},
      {"look", 4.0f, true, {{0, {0, 0, 0}}, {1, {0, 25, 0}}, {2, {0, 0, 0}}, {3, {0, -25, 0}}, {4, {0, 0, 0}}}},
      {"pump", 1.2f, true, {{0, {0, -30, 12}}, {0.4f, {0, -30, 20}}, {0.8f, {0, -30, 4}}, {1.2f, {0, -30, 12}}}},
      {"blade", 0.2f, true, {{0, {0, 0, 0}}, {0.2f, {0, 0, 360}}}},
      {"mop", 0.8f, true, {{0, {35, -25, 0}}, {0.4f, {35, 25, 0}}, {0.8f, {35, -25, 0}}}},
      {"two angles", 1.0f, false, {{0.1f, {10, 200, 30}}, {0.5f, {-75, 125, -340}}, {0.6f, {-75, 125, -340}}}},
  };
  for (const Case& c : cases) {
    AnimationClip clip = Clip(c.name, c.length, {}, c.loop);
    clip.rotationKeys = c.keys;
    player->clips.push_back(clip);
    player->Play(c.name);
    float time = 0.0f;  // the clip's own clock: frame steps added up, a loop going round
    for (int frame = 0; frame < 300 && player->IsPlaying(c.name); ++frame) {
      const std::vector<Vec3Key>& k = c.keys;
      glm::vec3 angles = time <= k.front().time ? k.front().value : k.back().value;
      for (std::size_t i = 1; i < k.size(); ++i)
        if (time >= k[i - 1].time && time < k[i].time) {
          const float f = (time - k[i - 1].time) / (k[i].time - k[i - 1].time);
          angles = k[i - 1].value + (k[i].value - k[i - 1].value) * f;
          break;
        }
      const glm::quat expected = glm::normalize(EulerToQuat(angles));
      const glm::quat shown = target->LocalRotation();
      for (int axis = 0; axis < 4; ++axis)
        ASSERT_NEAR(shown[axis], expected[axis], 2e-6f) << c.name << " at " << time << " s";
      Frames(1);
      time += kFrame;
      if (c.loop && time >= c.length) time = std::fmod(time, c.length);
    }
  }
}

// A loop with several keys goes round and round: each round finds its keys from the start again.
TEST_F(ClipPlayerTest, ALoopOfSeveralKeysPassesEachOfThemEveryRound) {
  player->clips.push_back(
      Clip("Steps", 1.0f, {{0, {0, 0, 0}}, {0.25f, {1, 0, 0}}, {0.5f, {1, 1, 0}}, {1, {0, 0, 0}}}, true));
  player->Play("Steps");
  struct Case {
    int frames;  // from the start
    glm::vec3 position;
  };
  int played = 0;
  for (const Case& c : {Case{15, {1, 0, 0}}, Case{30, {1, 1, 0}}, Case{45, {0.5f, 0.5f, 0}}, Case{75, {1, 0, 0}},
                        Case{90, {1, 1, 0}}, Case{195, {1, 0, 0}}}) {
    Frames(c.frames - played);
    played = c.frames;
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(target->LocalPosition()[axis], c.position[axis], 1e-3f) << "after " << c.frames << " frames";
  }
}

// A pose held after the last key is not written again, so the target's transform keeps its version.
TEST_F(ClipPlayerTest, APoseHeldAfterTheLastKeyLeavesTheTargetUntouched) {
  AnimationClip grow = Clip("Grow", 1.0f);
  grow.scaleKeys = {{0, {1, 1, 1}}, {0.25f, {2, 2, 2}}};
  grow.rotationKeys = {{0, {0, 0, 0}}, {0.25f, {0, 90, 0}}};
  player->clips.push_back(grow);
  player->Play("Grow");
  Frames(20);
  target->LocalToWorld();
  const std::uint32_t version = target->TransformVersion();
  Frames(30);
  EXPECT_TRUE(player->IsPlaying("Grow"));
  EXPECT_EQ(target->TransformVersion(), version);
  EXPECT_EQ(target->LocalScale(), glm::vec3(2.0f));
}

// A lid or a blade that runs whenever its object is shown: from the start at each enabling.
TEST_F(ClipPlayerTest, APlayOnEnableClipStartsOverEachTimeThePlayerIsEnabled) {
  player->playOnEnable = "Slide";
  player->SetEnabled(false);
  EXPECT_FALSE(player->IsPlaying());
  player->SetEnabled(true);
  EXPECT_TRUE(player->IsPlaying("Slide"));
  Frames(30);
  EXPECT_NEAR(X(), 1.0f, 0.05f);
  player->GetNode().SetActive(false);
  player->GetNode().SetActive(true);
  EXPECT_NEAR(X(), 0.0f, 1e-6f);  // from the start again
  Frames(60);
  EXPECT_NEAR(X(), 2.0f, 1e-6f);
  EXPECT_FALSE(player->IsPlaying());
}

// A walker's limbs only dress the look. Where nothing draws the world (a headless run) such a
// player leaves its target alone and rests while it plays nothing but loops; clips that end still
// end on time and hand over to what was queued. Where the world is drawn it plays as any other.
TEST(CulledClipPlayer, KeepsItsClipsTimedButPosesOnlyWhereTheWorldIsDrawn) {
  for (const bool drawn : {false, true}) {
    WorldSettings settings;
    settings.drawn = drawn;
    World world(settings);
    Node& limb = world.CreateNode("Leg");
    auto& player = limb.AddComponent<ClipPlayer>();
    player.cullWhenNotDrawn = true;
    player.clips.push_back(Clip("Step", 0.5f, {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}}));
    player.clips.push_back(Clip("Walk", 1.0f, {{0, {0, 0, 0}}, {1, {0, 2, 0}}}, true));
    world.Spawn(limb);
    world.RunFrame(kFrame);
    player.Play("Step");
    player.PlayQueued("Walk", 0.0f);
    for (int i = 0; i < 29; ++i) world.RunFrame(kFrame);
    EXPECT_TRUE(player.IsPlaying("Step")) << drawn;
    EXPECT_FALSE(player.FrameCallsPaused()) << drawn;  // the step is still to end
    world.RunFrame(kFrame);
    EXPECT_TRUE(player.IsPlaying("Walk")) << drawn;
    EXPECT_FALSE(player.IsPlaying("Step")) << drawn;
    for (int i = 0; i < 30; ++i) world.RunFrame(kFrame);
    EXPECT_EQ(player.FrameCallsPaused(), !drawn);
    EXPECT_NEAR(limb.LocalPosition().y, drawn ? 1.0f : 0.0f, 0.05f) << drawn;
  }
}

TEST(ClipData, ClipsThatCannotPlayAreRefusedNamingTheField) {
  ComponentRegistry registry;
  RegisterAnimTypes(registry);
  const ComponentType* type = registry.Find("ClipPlayer");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(registry.Find("Animator"), nullptr);
  struct Case {
    std::vector<AnimationClip> clips;
    std::string message;
    std::string playOnEnable = "";
  };
  const Case cases[] = {
      {{Clip("A", 1.0f)}, ""},
      {{Clip("A", 1.0f)}, "", "A"},
      {{Clip("A", 1.0f)}, "playOnEnable: no clip is named \"B\"", "B"},
      {{Clip("A", 0.0f)}, "clips[0].length: must be above 0 and at most 3600, found 0"},
      {{Clip("A", 1.0f), Clip("A", 1.0f)}, "clips[1].name: \"A\" is used twice"},
      {{Clip("", 1.0f)}, "clips[0].name: a clip needs a name"},
      {{Clip("A", 1.0f, {{0.5f, {}}, {0.2f, {}}})}, "clips[0].positionKeys[1].time: keys must be in time order"},
      {{Clip("A", 1.0f, {{1.5f, {}}})}, "clips[0].positionKeys[0].time: must lie within the clip"},
  };
  for (const Case& c : cases) {
    ClipPlayer player;
    player.clips = c.clips;
    player.playOnEnable = c.playOnEnable;
    EXPECT_EQ(type->check(player), c.message);
  }
}

}  // namespace
}  // namespace airport
