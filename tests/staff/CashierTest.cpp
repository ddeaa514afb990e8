// A hired cashier on the desk of a gate scene with its passengers (tests/passengers), with no
// player anywhere: nothing is checked in while it walks to its post; from there it checks the
// passengers in by itself at its own 1.2 s each, and keeps that pace when the player steps up.
#include "game/staff/Cashier.h"
#include "tests/passengers/PassengerScene.h"

namespace airport::testing {
namespace {

class HiredCashier : public ::testing::Test {
protected:
  void SetUp() override {
    w.LoadOrFail([](nlohmann::json& scene) {
      const nlohmann::json staff = ReadJson(AIRPORT_STAFF_FIXTURES "/cashier.json");
      for (const auto& node : staff["nodes"]) PassengerWorld::Airport(scene)["children"].push_back(node);
      // Three seats: the first check-in begins at once, the other two each wait for the desk.
      PassengerWorld::Fields(PassengerWorld::Child(PassengerWorld::Airport(scene), "Gate1"), "Room")["roomCapacity"] = 3;
    });
    cashierNode = w.world.FindByPath("Airport/Cashier");
    mover = cashierNode->GetComponent<HumanMover>();
    begins_ = w.desk->BeforeCheckingEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<HiredCashier*>(self);
      test.beginFrames.push_back(test.w.Now());
    });
    completions_ = w.desk->AfterCheckingEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<HiredCashier*>(self);
      test.completeFrames.push_back(test.w.Now());
    });
  }

  PassengerWorld w;
  Node* cashierNode = nullptr;
  HumanMover* mover = nullptr;
  std::vector<std::uint64_t> beginFrames, completeFrames;

private:
  Connection begins_, completions_;
};

TEST_F(HiredCashier, ChecksPassengersInWithoutThePlayerAtItsOwnDuration) {
  // Walking to the post the cashier does not work the desk, though passengers line up.
  ASSERT_TRUE(w.RunUntil([&] { return w.LineStands(); }, 60.0f));
  EXPECT_FALSE(mover->IsReached);
  EXPECT_FALSE(w.desk->HasCashierAI);
  EXPECT_TRUE(beginFrames.empty());

  ASSERT_TRUE(w.RunUntil([&] { return mover->IsReached; }, 30.0f));
  w.Frames(1);
  EXPECT_TRUE(w.desk->HasCashierAI);
  EXPECT_FLOAT_EQ(w.desk->duration, 1.2f);
  const glm::vec3 offPost = cashierNode->Position() - w.world.FindByPath("Airport/CashierPost")->Position();
  EXPECT_LT(std::hypot(offPost.x, offPost.z), 0.3f);

  // One after another at the cashier's 1.2 s: 77 timer steps of 1/64 s reach it, and each waiting
  // check-in begins in the frame after the one before completed.
  ASSERT_TRUE(w.RunUntil([&] { return completeFrames.size() >= 3; }, 30.0f));
  EXPECT_EQ(completeFrames[1] - completeFrames[0], 77u);
  EXPECT_EQ(completeFrames[2] - completeFrames[1], 77u);
}

TEST_F(HiredCashier, KeepsItsOwnDurationWhenThePlayerStepsUp) {
  ASSERT_TRUE(w.RunUntil([&] { return w.desk->HasCashierAI; }, 60.0f));
  // What the desk zone does as the player steps in, between two frames.
  w.desk->HasCashier = true;
  w.desk->duration = 1.0f;
  w.Frames(1);
  EXPECT_FLOAT_EQ(w.desk->duration, 1.2f);
  w.desk->HasCashier = false;
  w.Frames(kFramesPerSecond);
  EXPECT_TRUE(w.desk->HasCashierAI);  // never cleared
}

}  // namespace
}  // namespace airport::testing
