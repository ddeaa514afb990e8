// Nodes destroyed at every moment of a frame while others keep them: a walker's marker, a carrier
// served in a producer's and a bin's zone, a waiting-queue member and an event subscriber. Nothing
// dangles (the sanitizer build checks every access), and every handle to them reads empty.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/HumanMover.h"
#include "game/agents/QueuePoint.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackableProducer.h"
#include "game/stacking/StackableTrashGrabber_Physics.h"
#include "game/stacking/StackingManager.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "tests/nav/NavScene.h"

namespace airport {
namespace {

// The order must match the name table in `Name` below, which is indexed by the enumerator's value.
enum class Moment { FirstFrame, PhysicsStep, ZoneEnter, Frame, Routine, Late, EndOfFrame, BetweenFrames };

const char* Name(Moment m) {
  constexpr std::array<const char*, 8> names{"first frame", "physics step", "zone enter", "frame",
                                             "routine",     "late frame",   "end of frame", "between frames"};
  return names[static_cast<std::size_t>(m)];
}

// Destroys its victim once, at its chosen moment of the frame it is armed for.
struct Destroyer : Component {
  static constexpr const char* kTypeName = "Destroyer";
  Moment moment = Moment::Frame;
  // The world's frame count at which to strike. The callbacks run in other frames too, so the
  // moment alone would not pick out the right one.
  std::uint64_t dueFrame = 0;
  Node* victim = nullptr;

  void Strike(Moment now) {
    // The victim is cleared by the first strike, so later calls in the same frame stop here.
    if (!victim || now != moment || GetWorld().FrameCount() != dueFrame) return;
    // `victim` is emptied before `Destroy` runs, so the pointer is not kept once the node is gone.
    GetWorld().Destroy(*std::exchange(victim, nullptr));
  }
  void OnFirstFrame() override {
    // The strike comes before the routines start; neither routine is needed for this moment.
    Strike(Moment::FirstFrame);
    StartRoutine(EveryFrame());
    StartRoutine(EveryEndOfFrame());
  }
  void OnPhysicsStep() override { Strike(Moment::PhysicsStep); }
  void OnZoneEnter(Node&) override { Strike(Moment::ZoneEnter); }
  void OnFrame() override { Strike(Moment::Frame); }
  void OnLateFrame() override { Strike(Moment::Late); }
  Routine EveryFrame() {
    while (true) {
      // Waiting first means a strike happens only on resuming, never while `OnFirstFrame` is still
      // starting the routine.
      co_await NextFrame{};
      Strike(Moment::Routine);
    }
  }
  Routine EveryEndOfFrame() {
    while (true) {
      co_await EndOfFrame{};
      Strike(Moment::EndOfFrame);
    }
  }
};

// A member of a line as the passenger states are: it keeps its membership as a connection and
// counts its callbacks where the test can read them after it is gone.
struct Member : Component {
  static constexpr const char* kTypeName = "Member";
  CustomerWaitingQueue* queue = nullptr;
  QueuePoint* place = nullptr;
  // Points into the `Airport`, not into this component, so the count can still be read once the
  // member is destroyed.
  int* refreshes = nullptr;
  // Ties the queue's callback to this component's life: once the component is destroyed, the queue
  // must no longer call it.
  Connection membership;
  // The queue fills in `place` and keeps the callback for when the line moves up.
  void Join() { queue->CanGetWaitingQueue(place, RefreshCallback::Of<&Member::Refresh>(this, membership)); }
  // Builds the same callback from the same method, object and connection, which is how the queue
  // tells who is leaving.
  void Leave() { queue->LeaveWaitingQueue(RefreshCallback::Of<&Member::Refresh>(this, membership)); }
  void Refresh() {
    // Counts the call, then asks for a place again without a callback, since the membership from
    // `Join` still stands.
    ++*refreshes;
    queue->CanGetWaitingQueue(place);
  }
};

// Listens to a stack's additions through a connection.
struct Listener : Component {
  static constexpr const char* kTypeName = "Listener";
  int* heard = nullptr;
  Connection added;
  // The connection is kept as a member, so the subscription ends with the listener and needs no
  // explicit disconnect.
  void Listen(StackingManager& stack) { added = stack.StackableAddEvent.Connect<&Listener::Heard>(this); }
  void Heard(Stackable&) { ++*heard; }
};

enum class Victim { Marker, Carrier, QueueMember, Subscriber };

const char* Name(Victim v) {
  constexpr std::array<const char*, 4> names{"marker", "carrier", "queue member", "subscriber"};
  return names[static_cast<std::size_t>(v)];
}

// A small world in which each kind of victim is in use by something else: the marker by a walker,
// the carrier by a producer and a bin, a member by its queue, and a listener by a stack. A test
// runs some frames, calls `DestroyNextFrame`, and runs one more frame for the strike to land.
class Airport {
public:
  Airport() {
    world.SetShared<Store>(&store);
    AddFloor(world, {0, 0, 0}, 30, 30);
    item = &world.CreateTemplate("Paper");
    // `LiveItems` counts roots by this node name, so the name has to stay the same in both places.
    item->AddComponent<Stackable>().StackableType = "Paper";

    // A walker heading for a marker far away.
    marker = &Plain("Marker", {10, 0, 10});
    Node& walkerNode = world.CreateNode("Walker");
    auto& agent = walkerNode.AddComponent<NavAgent>();
    walker = &walkerNode.AddComponent<HumanMover>();
    walker->agent = &agent;
    world.Spawn(walkerNode);

    // A carrier standing in a producer's zone and in a bin's.
    Node& supply = Zone("Supply", {-8, 0, 0}, {2, 2, 2});
    producer = &supply.AddComponent<StackableProducer>();
    producer->producerStr = "Paper";
    producer->productTemplate = TemplateRef{item};
    producer->produceTf = &supply;
    world.Spawn(supply);
    Node& bin = Zone("Bin", {-8, 0, 0}, {2, 2, 2});
    binStack = &bin.AddComponent<StackingManager>();
    binStack->_capacity = 1000;
    bin.AddComponent<StackableTrashGrabber_Physics>().m_StackingManager = binStack;
    world.Spawn(bin);
    carrier = &world.CreateNode("Carrier");
    carrier->SetPosition({30, 0, 0});  // walks in at the first frame
    carrierStack = &carrier->AddComponent<StackingManager>();
    // Far more than these runs can fill, as is the bin's. If serving stopped because a stack was
    // full, the carrier case would prove nothing.
    carrierStack->_capacity = 1000;
    // A kinematic body is moved by setting its position, not by forces, so the carrier stays where
    // it is put.
    carrier->AddComponent<Body>().isKinematic = true;
    carrier->AddComponent<SphereCollider>().radius = 0.4f;
    world.Spawn(*carrier);

    // A line of three.
    Node& line = Plain("Queue", {0, 0, -8});
    queue = &line.AddComponent<CustomerWaitingQueue>();
    // Four places for three members, so each of them gets one.
    for (int i = 0; i < 4; ++i) {
      Node& p = world.CreateNode("P" + std::to_string(i), &line);
      queue->QueuePointList.push_back(&p.AddComponent<QueuePoint>());
    }
    world.Spawn(line);
    for (int i = 0; i < 3; ++i) {
      Node& n = world.CreateNode("Member" + std::to_string(i));
      members[static_cast<std::size_t>(i)] = &n.AddComponent<Member>();
      members[static_cast<std::size_t>(i)]->queue = queue;
      members[static_cast<std::size_t>(i)]->refreshes = &refreshes[static_cast<std::size_t>(i)];
      world.Spawn(n);
      // Joining in index order puts member 0 at the head and member 1, the victim, in the middle,
      // with someone behind it who must move up.
      members[static_cast<std::size_t>(i)]->Join();
    }

    // A subscriber to a stack of its own.
    Node& shelf = Plain("Shelf", {5, 0, -5});
    shelfStack = &shelf.AddComponent<StackingManager>();
    shelfStack->_capacity = 1000;
    Node& listenerNode = world.CreateNode("Listener");
    listener = &listenerNode.AddComponent<Listener>();
    listener->heard = &heard;
    world.Spawn(listenerNode);
    listener->Listen(*shelfStack);

    // The bell that rings the destroyer's zone, kept away until its frame.
    bell = &world.CreateNode("Bell");
    // The destroyer's box is centred at z 40 and reaches half a unit each way, so at z 50 the bell
    // is well outside it.
    bell->SetPosition({0, 0, 50});
    bell->AddComponent<Body>().isKinematic = true;
    bell->AddComponent<SphereCollider>().radius = 0.2f;
    world.Spawn(*bell);

    walker->SetDestination(marker);
    Frames(1);
    // Moved in after one frame with the carrier outside, so it enters both zones as a real
    // arrival.
    carrier->SetPosition({-8, 0, 0});
  }

  Node& VictimNode(Victim v) {
    switch (v) {
      case Victim::Marker: return *marker;
      case Victim::Carrier: return *carrier;
      // The middle member, so that the line has to close up across the gap.
      case Victim::QueueMember: return members[1]->GetNode();
      case Victim::Subscriber: return listener->GetNode();
    }
    return *marker;
  }

  // Arms a destroyer for the next frame (its first frame, for that moment).
  void DestroyNextFrame(Node& victim, Moment moment) {
    // No destroyer is needed here: the node is destroyed at once, and the caller's next frame runs
    // without it.
    if (moment == Moment::BetweenFrames) {
      world.Destroy(victim);
      return;
    }
    Node& node = Zone("Destroyer", {0, 0, 40}, {1, 1, 1});
    auto& destroyer = node.AddComponent<Destroyer>();
    destroyer.moment = moment;
    destroyer.victim = &victim;
    // With the count at 31, a first-frame strike is due at 32. For the other moments, frame 32 is
    // the destroyer's own first frame, run just below, and the strike is due at 33, the frame the
    // caller runs.
    destroyer.dueFrame = world.FrameCount() + (moment == Moment::FirstFrame ? 1 : 2);
    world.Spawn(node);
    if (moment != Moment::FirstFrame) Frames(1);  // its first frame; it strikes in the next
    // The bell may move only now. If it entered during the destroyer's first frame, `OnZoneEnter`
    // would come before `dueFrame`, and with the bell staying inside, no second entry would
    // follow.
    if (moment == Moment::ZoneEnter) bell->SetPosition({0, 0, 40});
  }

  int LiveItems() const {
    int n = 0;
    // Only root nodes are counted; a Paper placed under another node is not.
    for (const Node* root : world.Roots()) n += root->Name() == "Paper";
    return n;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(kFrame);
  }

  // Members are built in this order and destroyed in reverse, so the store outlives the world that
  // shares it, and the physics and navigation go before the world they refer to.
  Store store;
  World world;
  PhysicsWorld physics{world};
  Navigation navigation{world};
  Node* item = nullptr;
  Node* marker = nullptr;
  HumanMover* walker = nullptr;
  StackableProducer* producer = nullptr;
  StackingManager* binStack = nullptr;
  Node* carrier = nullptr;
  StackingManager* carrierStack = nullptr;
  CustomerWaitingQueue* queue = nullptr;
  std::array<Member*, 3> members{};
  std::array<int, 3> refreshes{};
  StackingManager* shelfStack = nullptr;
  Listener* listener = nullptr;
  int heard = 0;
  Node* bell = nullptr;

private:
  Node& Plain(const std::string& name, glm::vec3 at) {
    Node& node = world.CreateNode(name);
    node.SetPosition(at);
    world.Spawn(node);
    return node;
  }
  // Not spawned: the caller adds its components first.
  Node& Zone(const std::string& name, glm::vec3 at, glm::vec3 size) {
    Node& node = world.CreateNode(name);
    node.SetPosition(at);
    auto& box = node.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return node;
  }
};

// Four victims at eight moments make 32 runs, each in a fresh `Airport`, so no run inherits
// another's damage.
TEST(Lifetime, NodesDestroyedAtAnyMomentOfAFrameLeaveNothingDangling) {
  const Victim victims[] = {Victim::Marker, Victim::Carrier, Victim::QueueMember, Victim::Subscriber};
  const Moment moments[] = {Moment::FirstFrame, Moment::PhysicsStep, Moment::ZoneEnter, Moment::Frame,
                            Moment::Routine,    Moment::Late,        Moment::EndOfFrame, Moment::BetweenFrames};
  for (const Victim victim : victims) {
    for (const Moment moment : moments) {
      SCOPED_TRACE(testing::Message() << "a " << Name(victim) << " destroyed at the " << Name(moment));
      Airport airport;
      airport.Frames(30);  // everyone at work: walking, served, lined up, listening
      // Items must already be flowing, or the carrier case would pass without anything having been
      // served.
      ASSERT_GT(airport.carrierStack->ItemCount() + airport.binStack->ItemCount(), 0);
      Node& doomed = airport.VictimNode(victim);
      // Taken while the node is alive. From the strike on, only the handles may be consulted,
      // because `doomed` then refers to a destroyed node.
      const NodeHandle handle(&doomed);
      const Handle<Member> member(airport.members[1]);
      ASSERT_TRUE(handle);

      airport.DestroyNextFrame(doomed, moment);
      airport.Frames(1);
      EXPECT_FALSE(handle) << "the handle reads empty once its node is destroyed";
      // Counted after the frame of the strike. The 120 frames that follow, two seconds, give any
      // leftover reference time to be used.
      const int itemsAfter = airport.LiveItems();
      airport.Frames(120);

      switch (victim) {
        case Victim::Marker:
          EXPECT_EQ(airport.walker->CurrentDestination.Get(), nullptr);
          break;
        case Victim::Carrier:
          EXPECT_EQ(airport.LiveItems(), itemsAfter) << "the producer stopped serving the carrier";
          break;
        case Victim::QueueMember: {
          EXPECT_FALSE(member);
          const int refreshesBefore = airport.refreshes[1];
          // Member 0 leaves and member 1 is gone, so member 2 moves from index 2 to 0 and
          // `lastIndex` ends at 1.
          airport.members[0]->Leave();  // the head checks in: the line re-forms without the victim
          EXPECT_EQ(airport.refreshes[1], refreshesBefore);
          // Exactly one refresh in the whole run: the one caused by this departure. Destroying the
          // victim did not refresh those behind it.
          EXPECT_EQ(airport.refreshes[2], 1);
          EXPECT_EQ(airport.queue->GetMyIndexInQueue(airport.members[2]->place), 0);
          EXPECT_EQ(airport.queue->lastIndex, 1);
          break;
        }
        case Victim::Subscriber: {
          const Node& extra = airport.world.Instantiate(*airport.item);
          // Adding an item raises the event the listener had subscribed to. The count must stay 0,
          // and the event must hold no subscriber at all.
          airport.shelfStack->AddStackable(*extra.GetComponent<Stackable>());
          EXPECT_EQ(airport.heard, 0);
          EXPECT_TRUE(airport.shelfStack->StackableAddEvent.Empty());
          break;
        }
      }
    }
  }
}

// The inspection tools read a handle as what it refers to now.
TEST(Lifetime, AnInspectedHandleReadsAsItsNodeThenNull) {
  Airport airport;
  const ComponentType& type = ComponentTypeOf<HumanMover>();
  const ValueInfo* destination = nullptr;
  for (const ValueInfo& v : type.values)
    if (v.name == "CurrentDestination") destination = &v;
  ASSERT_NE(destination, nullptr);
  // The kind has to be confirmed first, because `read` returns an untyped pointer that is cast to
  // a node pointer below.
  ASSERT_EQ(destination->type->kind, ValueKind::NodeRef);
  // Gives `read` somewhere to put a value the component does not store in that form, so it must
  // outlive the use of the returned pointer.
  ValueScratch scratch;
  EXPECT_EQ(*static_cast<Node* const*>(destination->read(*airport.walker, scratch)), airport.marker);
  airport.world.Destroy(*airport.marker);
  // No frame has run since `Destroy`, so the handle must read null at once.
  EXPECT_EQ(*static_cast<Node* const*>(destination->read(*airport.walker, scratch)), nullptr);
}

TEST(Lifetime, AHandleStaysEmptyWhenItsSlotIsReused) {
  World world;
  Node& first = world.CreateNode("First");
  world.Spawn(first);
  const NodeHandle handle(&first);
  const NodeHandle copy = handle;
  EXPECT_EQ(handle.Get(), &first);
  world.Destroy(first);
  EXPECT_EQ(handle.Get(), nullptr);  // at once, before the node is removed
  // The frame carries out the actual removal, which frees the slot for the next node.
  world.RunFrame(kFrame);
  Node& second = world.CreateNode("Second");  // takes the freed slot
  world.Spawn(second);
  // A handle that remembered only its slot would now wrongly return `second`.
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_EQ(NodeHandle(&second).Get(), &second);
  EXPECT_FALSE(NodeHandle{});
}

TEST(Lifetime, ARefusedParentingSaysSoInTheLog) {
  World world;
  RecordingLogSink log;
  world.Log().Attach(log);
  Node& parent = world.CreateNode("Parent");
  Node& child = world.CreateNode("Child", &parent);
  // `child` is already under `parent`, so this would close a loop; the next call tries the same
  // with a single node.
  parent.SetParent(&child);
  parent.SetParent(&parent);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &parent);
  // One line for each refusal, while the checks above show that the hierarchy was left as it was.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "Node::SetParent: refused, Parent/Child under Parent would make a cycle");
}

}  // namespace
}  // namespace airport
