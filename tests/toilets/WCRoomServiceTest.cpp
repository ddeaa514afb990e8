// A stall's charge: the uses one delivery gives, the visit that empties it, its signs and what a
// restart brings back.
#include "game/frame/PlayerPrefsManager.h"
#include "tests/toilets/ToiletFixture.h"

namespace airport::testing {
namespace {

TEST_F(ToiletTest, ARefillOfThreeServesThreeVisitorsAndTheThirdTakesTheStallOutOfService) {
  Build(1, 3);
  Stall& stall = stallParts[0];
  WCRoomService& service = *stall.service;
  EXPECT_FALSE(service.IsServiceAvailable()) << "a new stall starts dry";
  EXPECT_EQ(service.WCChargeAmount(), 3);

  service.ChargeWCEvent.Invoke(3);
  EXPECT_TRUE(service.IsServiceAvailable());
  EXPECT_EQ(service.WCCharge(), 3);
  EXPECT_EQ(service.WCChargeAmount(), 0) << "it takes no second item for this refill";
  EXPECT_EQ(stall.Signs(), "000");

  Visit(stall);
  Visit(stall);
  EXPECT_TRUE(service.IsServiceAvailable());
  EXPECT_EQ(service.WCCharge(), 1);
  Visit(stall, /*leave=*/false);  // the third, still inside as it gets up
  EXPECT_FALSE(service.IsServiceAvailable());
  EXPECT_EQ(service.WCCharge(), 0);
  EXPECT_EQ(service.WCChargeAmount(), 3) << "it asks for paper again";

  // Its signs wait for the visitor to leave: the sign over the stall in the next frame's routine
  // step, the banned sign and the ground marker 1.2 s (76.8 frames) after that.
  Frames(30);
  EXPECT_EQ(stall.Signs(), "000");
  service._hasCustomer = false;
  Frames(1);
  EXPECT_EQ(stall.Signs(), "100");
  Frames(76);
  EXPECT_EQ(stall.Signs(), "100");
  Frames(1);
  EXPECT_EQ(stall.Signs(), "111");

  PlayerPrefsManager& prefs = PlayerPrefsManager::Instance(*world);
  EXPECT_EQ(prefs.LoadWCRoomCharge("LeftCharge0"), 0);
  EXPECT_EQ(prefs.LoadWCChargeNeedAmount("LeftNeed0", -1), 3);
  EXPECT_TRUE(prefs.LoadWCRoomAvailable("LeftAvailable0")) << "read by presence: written false, it is there";
}

TEST_F(ToiletTest, PaperBroughtWhileTheLastVisitorIsStillInsideCallsOffItsSigns) {
  Build(1, 2);
  Stall& stall = stallParts[0];
  stall.service->OnChargeWc(2);
  Visit(stall);
  Visit(stall, /*leave=*/false);
  Frames(5);
  stall.service->OnChargeWc(2);
  stall.service->_hasCustomer = false;
  Frames(2 * 64);
  EXPECT_EQ(stall.Signs(), "000") << "no out-of-service sign over a stall in service";
  EXPECT_TRUE(stall.service->IsServiceAvailable());
}

TEST_F(ToiletTest, AUseOfADryStallLeavesItDryAndAskingForOneRefill) {
  Build(1, 3);
  WCRoomService& service = *stallParts[0].service;
  service.UsedWC();
  EXPECT_FALSE(service.IsServiceAvailable());
  EXPECT_EQ(service.WCCharge(), 0);
  EXPECT_EQ(service.WCChargeAmount(), 3);
}

struct RestartCase {
  const char* name;
  bool startInService;    // the designer's starting availability
  int usesBeforeRestart;  // visits after one delivery of 3 in the first run; -1: no delivery
  bool inService;         // after the restart
  int charge;
  int need;
  const char* signs;  // 1.5 s after the restart
};

class StallRestart : public ToiletTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(StallRestart, TheChargeTheNeedAndTheServiceComeBack) {
  const RestartCase& c = GetParam();
  Build(1, 3, c.startInService);
  Stall& stall = stallParts[0];
  if (c.usesBeforeRestart >= 0) {
    stall.service->OnChargeWc(3);
    for (int i = 0; i < c.usesBeforeRestart; ++i) Visit(stall);
  }
  Frames(2);
  Restart();
  Build(1, 3, c.startInService);
  Frames(FramesOf(1.5f));
  const WCRoomService& service = *stallParts[0].service;
  EXPECT_EQ(service.IsServiceAvailable(), c.inService);
  EXPECT_EQ(service.WCCharge(), c.charge);
  EXPECT_EQ(service.WCChargeAmount(), c.need);
  EXPECT_EQ(stallParts[0].Signs(), c.signs);
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, StallRestart,
    ::testing::Values(RestartCase{"NewAndDry", false, -1, false, 0, 3, "111"},
                      RestartCase{"NewAndDesignedInService", true, -1, true, 0, 3, "000"},
                      RestartCase{"InServiceWithOneUseLeft", false, 2, true, 1, 0, "000"},
                      // its availability key is there, but its charge is 0
                      RestartCase{"DryAfterServing", false, 3, false, 0, 3, "111"}),
    [](const auto& test) { return std::string(test.param.name); });

// Designed in service before any delivery: the first visit finds no charge and ends the service.
TEST_F(ToiletTest, AStallDesignedInServiceServesOnceBeforeItsFirstPaper) {
  Build(1, 3, /*startInService=*/true);
  Stall& stall = stallParts[0];
  EXPECT_TRUE(stall.service->IsServiceAvailable());
  Visit(stall);
  EXPECT_FALSE(stall.service->IsServiceAvailable());
  EXPECT_EQ(stall.service->WCChargeAmount(), 3);
}

}  // namespace
}  // namespace airport::testing
