/*
 * Keeps the scene's tree of nodes and drives the components on them through each frame. Spawning a
 * tree marks its nodes live, registers their components in the physics, frame and late lists, and
 * runs the creation calls. From then on RunFrame walks those lists by index. Destroy only marks
 * nodes and queues them, so the raw pointers in the lists stay valid until RemoveDestroyed purges
 * the lists and then frees the memory. A byte per frame component, kept in step with its state by
 * UpdateFrameCall, lets the frame loop skip resting components without touching them.
 */
#include "platform/core/World.h"

#include <bit>
#include <cstring>

#include <algorithm>

namespace airport {

World::World(WorldSettings settings) : settings_(settings), random_(settings.seed) {
  physicsList_.reserve(64);
  frameList_.reserve(256);
  frameCallWanted_.reserve(256);
  lateList_.reserve(64);
  firstFrames_.reserve(256);
  firstFramesScratch_.reserve(256);
}

// Runs in two passes, so the first OnDestroyed comes after the last OnDisabled. The systems and
// nodes are cleared here in the body, while the log, the random source and the routine scheduler
// still exist.
World::~World() {
  // The scene ends: every live component hears it, so that it can leave the shared assets that
  // outlive the scene.
  for (const auto& node : nodes_) {
    if (!node->live_ || node->destroyed_) continue;
    for (const auto& c : node->components_) Deactivate(*c);
  }
  for (const auto& node : nodes_) {
    if (!node->live_ || node->destroyed_) continue;
    for (const auto& c : node->components_) {
      c->StopAllRoutines();
      if (c->created_) c->OnDestroyed();
    }
  }
  systems_.clear();
  nodes_.clear();
}

// --- nodes ---

std::uint32_t World::TakeHandleSlot(Node& node) {
  // A reused slot keeps the generation that FreeNode raised, so handles to its former node do not
  // match the new one.
  std::uint32_t slot;
  if (!freeHandleSlots_.empty()) {
    slot = freeHandleSlots_.back();
    freeHandleSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(handleSlots_.size());
    handleSlots_.emplace_back();
  }
  handleSlots_[slot].node = &node;
  return slot;
}

Node& World::NewNode(std::string name, Node* parent) {
  auto owned = std::unique_ptr<Node>(new Node(*this, std::move(name)));
  Node& node = *owned;
  // Read before the push, this is the index the node is about to take. FreeNode relies on it to
  // find the node without a search.
  node.storeIndex_ = nodes_.size();
  node.handleSlot_ = TakeHandleSlot(node);
  nodes_.push_back(std::move(owned));
  node.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&node);
    // A child made under a template becomes part of that template. The node is not made live here,
    // even under a live parent: that is left to Spawn.
    node.template_ = parent->template_;
    node.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return node;
}

Node& World::CreateNode(std::string name, Node* parent) {
  Node& node = NewNode(std::move(name), parent);
  if (!parent) roots_.push_back(&node);
  return node;
}

Node& World::CreateTemplate(std::string name, Node* parent) {
  Node& node = NewNode(std::move(name), parent);
  node.template_ = true;
  if (!parent) templateRoots_.push_back(&node);
  return node;
}

namespace {
// The first node along the path of names "A/B/C" that starts at one of the roots.
Node* FindAlong(const std::vector<Node*>& roots, std::string_view path) {
  // For "A/B/C", first is "A" and rest is "B/C". The loop then finds child B and leaves "C", finds
  // child C and leaves an empty rest, which ends it. Without a slash, the root itself is the
  // answer.
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Node* root : roots) {
    if (root->Name() != first) continue;
    Node* node = root;
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    while (node && !rest.empty()) {
      const std::size_t next = rest.find('/');
      node = node->FindChild(rest.substr(0, next));
      rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    // When the descent fails under one root, a later root of the same name still gets its try.
    if (node) return node;
  }
  return nullptr;
}
}  // namespace

Node* World::FindByPath(std::string_view path) const { return FindAlong(roots_, path); }

Node* World::FindTemplate(std::string_view path) const { return FindAlong(templateRoots_, path); }

void World::Spawn(Node& root) {
  if (root.template_ || root.live_ || root.destroyed_) return;
  Bear(root);
}

void World::Bear(Node& root) {
  // Every node of the tree is live before any creation call, so that each sees the whole tree.
  std::vector<Node*> born;
  auto collect = [&born](auto& self, Node& n) -> void {
    // A branch that is already live is skipped whole, so its components are not registered or
    // called twice.
    if (n.live_) return;
    n.live_ = true;
    born.push_back(&n);
    for (Node* child : n.children_) self(self, *child);
  };
  collect(collect, root);
  for (Node* n : born)
    for (const auto& c : n->components_) Register(*c);
  // Activity is asked again for each node because an earlier creation call may have switched it
  // off. Components of an inactive node stay uncreated until OnActiveChanged activates them.
  for (Node* n : born) {
    if (!n->ActiveInHierarchy()) continue;
    // Goes by index because a creation call may add a component and move the vector's storage.
    // Reaching a component that is already active does no harm, as Activate then does nothing.
    for (std::size_t i = 0; i < n->components_.size(); ++i) Activate(*n->components_[i]);
  }
}

void World::AdoptLive(Component& c) {
  Register(c);
  if (c.node_->ActiveInHierarchy()) Activate(c);
}

// Files the component by its type's callback bits. The flags grow in whole words with new bytes
// set to 0: a ninth frame component takes them from 8 bytes to 16.
void World::Register(Component& c) {
  const std::uint32_t callbacks = c.type_->callbacks;
  if (callbacks & Component::kPhysicsStep) physicsList_.push_back(&c);
  if (callbacks & Component::kFrame) {
    c.frameIndex_ = static_cast<std::uint32_t>(frameList_.size());
    frameList_.push_back(&c);
    frameCallWanted_.resize(FlagWords(frameList_.size()) * kFlagsPerWord);
    frameCallWanted_[c.frameIndex_] = WantsFrameCalls(c);
  }
  if (callbacks & Component::kLateFrame) lateList_.push_back(&c);
}

// OnCreate runs once, even for a disabled component. The second test comes after it because
// OnCreate may itself switch the component or its node off.
void World::Activate(Component& c) {
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  if (c.enabled_ && !c.reportedEnabled_ && c.node_->ActiveInHierarchy()) {
    // Set before OnEnabled, so that a nested activation from inside that call does not report it a
    // second time.
    c.reportedEnabled_ = true;
    UpdateFrameCall(c);
    c.OnEnabled();
    QueueFirstFrame(c);
  }
}

// Acts only after a reported OnEnabled, which keeps the two calls in pairs however often this is
// reached.
void World::Deactivate(Component& c) {
  if (!c.reportedEnabled_) return;
  c.reportedEnabled_ = false;
  UpdateFrameCall(c);
  c.OnDisabled();
}

bool World::WantsFrameCalls(const Component& c) { return c.reportedEnabled_ && c.firstFrameDone_ && !c.frameCallsPaused_; }

// Must follow each change of the three fields that WantsFrameCalls reads; otherwise the frame loop
// acts on an old flag.
void World::UpdateFrameCall(const Component& c) {
  if (c.frameIndex_ != Component::kNotListed) frameCallWanted_[c.frameIndex_] = WantsFrameCalls(c);
}

// Closes the gaps in one pass and keeps the call order. List entry, flag and the component's own
// index move together, since UpdateFrameCall writes through that index.
void World::DropDeadFrameCalls() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < frameList_.size(); ++i) {
    Component* c = frameList_[i];
    if (c->dead_) continue;
    c->frameIndex_ = static_cast<std::uint32_t>(kept);
    frameList_[kept] = c;
    frameCallWanted_[kept] = frameCallWanted_[i];
    ++kept;
  }
  frameList_.resize(kept);
  // Cutting to the kept count first drops old bytes, and growing again fills with 0. With 10
  // entries of which 7 stay, byte 7 becomes 0. A flag left set there would make the loop index
  // past the end of frameList_.
  frameCallWanted_.resize(kept);  // and cleared up to the end of its last word
  frameCallWanted_.resize(FlagWords(kept) * kFlagsPerWord);
}

void World::QueueFirstFrame(Component& c) {
  if (c.firstFrameDone_ || c.firstFrameQueued_) return;
  c.firstFrameQueued_ = true;
  firstFrames_.push_back(&c);
}

void World::OnActiveChanged(Node& node) {
  // The node's state is read again for each component, so if a callback flips it, the remaining
  // components follow the new state.
  for (std::size_t i = 0; i < node.components_.size(); ++i) {
    Component& c = *node.components_[i];
    if (node.ActiveInHierarchy())
      Activate(c);
    else
      Deactivate(c);
  }
}

void World::OnEnabledChanged(Component& c) {
  // Before birth only the field matters, and Bear acts on it later. After Destroy, RemoveDestroyed
  // sends the closing calls.
  if (!c.node_->live_ || c.node_->destroyed_) return;
  if (c.enabled_)
    Activate(c);
  else
    Deactivate(c);
}

Node& World::Instantiate(const Node& tmpl, Node* parent) {
  return Instantiate(tmpl, tmpl.localPosition_, tmpl.localRotation_, parent);
}

// References are remapped in a second walk, once the map is complete, because a component may
// point to a node copied after it. Placing comes before Spawn, so OnCreate already sees the final
// position and references. Under a template parent the copy is itself a template, and Spawn leaves
// it unborn.
Node& World::Instantiate(const Node& tmpl, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
  std::unordered_map<const void*, void*> map;
  Node& copy = CreateNode(tmpl.name_, parent);
  CopyTree(tmpl, copy, map);
  std::vector<Node*> stack{&copy};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    for (const auto& c : n->components_) RemapReferences(*c, map);
    for (Node* child : n->children_) stack.push_back(child);
  }
  copy.SetPositionAndRotation(position, rotation);
  Spawn(copy);
  return copy;
}

void World::CopyTree(const Node& from, Node& to, std::unordered_map<const void*, void*>& map) {
  map[&from] = &to;
  to.tag_ = from.tag_;
  to.activeSelf_ = from.activeSelf_;
  // Worked out from the new parent rather than copied, as the copy may hang under an inactive
  // node. Parents are handled before their children, so the parent's value is already final.
  to.activeInHierarchy_ = from.activeSelf_ && (!to.parent_ || to.parent_->activeInHierarchy_);
  to.localPosition_ = from.localPosition_;
  to.localRotation_ = from.localRotation_;
  to.localScale_ = from.localScale_;
  to.MarkWorldDirty();
  for (const auto& c : from.components_) {
    const ComponentType& type = *c->type_;
    Component& made = to.Attach(type.create(), type);
    // Written straight to the field, since SetEnabled would go through the world's callbacks.
    made.enabled_ = c->enabled_;
    CopyFields(type, *c, made);
    map[c.get()] = &made;
  }
  for (const Node* child : from.children_) CopyTree(*child, NewNode(child->name_, &to), map);
}

// Marks the whole subtree but queues just its root. The nodes stay in the tree and in the lists,
// so code still running in this frame can hold pointers to them.
void World::Destroy(Node& node) {
  if (node.destroyed_ || node.template_) return;
  auto mark = [](auto& self, Node& n) -> void {
    n.destroyed_ = true;
    for (const auto& c : n.components_) c->StopAllRoutines();
    for (Node* child : n.children_) self(self, *child);
  };
  mark(mark, node);
  destroyed_.push_back(&node);
}

void World::RemoveDestroyed() {
  ++hierarchyVersion_;
  // Destroy calls made while tearing down are handled in the same pass.
  while (!destroyed_.empty()) {
    std::vector<Node*> batch;
    batch.swap(destroyed_);
    std::vector<Node*> all;
    for (Node* root : batch) {
      auto collect = [&all](auto& self, Node& n) -> void {
        all.push_back(&n);
        for (Node* child : n.children_) self(self, *child);
      };
      collect(collect, *root);
    }
    for (Node* n : all) {
      for (const auto& c : n->components_) {
        // Nodes that were never born had no creation calls, so they get no closing ones.
        if (!n->live_) continue;
        Deactivate(*c);
        if (c->created_) c->OnDestroyed();
      }
    }
    // Marked after the closing calls, which still see the lists intact. The lists hold raw
    // pointers and must be purged before the nodes are freed.
    for (Node* n : all)
      for (const auto& c : n->components_) c->dead_ = true;
    auto dead = [](Component* c) { return c->dead_; };
    std::erase_if(physicsList_, dead);
    DropDeadFrameCalls();
    std::erase_if(lateList_, dead);
    std::erase_if(firstFrames_, dead);
    for (Node* root : batch) {
      // A root may sit inside another destroyed tree of this batch; that one frees it.
      bool inside = false;
      for (Node* other : batch)
        if (other != root && root->IsDescendantOf(*other)) inside = true;
      if (!inside) FreeNode(*root);
    }
  }
}

void World::FreeNode(Node& node) {
  // Each child is taken off the list and loses its parent before the recursion, so the child's own
  // unlinking does not search this list.
  while (!node.children_.empty()) {
    Node* child = node.children_.back();
    node.children_.pop_back();
    child->parent_ = nullptr;
    FreeNode(*child);
  }
  if (node.parent_)
    std::erase(node.parent_->children_, &node);
  else
    std::erase(node.template_ ? templateRoots_ : roots_, &node);
  HandleSlot& handle = handleSlots_[node.handleSlot_];
  handle.node = nullptr;
  ++handle.generation;  // every handle to the node reads empty from now on, whatever reuses the slot
  freeHandleSlots_.push_back(node.handleSlot_);
  const std::size_t index = node.storeIndex_;
  // The last node fills the gap, which avoids shifting the rest. Freeing index 1 of 5 moves the
  // node at 4 to 1 and corrects its stored index. The pop then deletes the node, so it must not be
  // used afterwards.
  if (index + 1 != nodes_.size()) {
    std::swap(nodes_[index], nodes_.back());
    nodes_[index]->storeIndex_ = index;
  }
  nodes_.pop_back();
}

// --- frame loop ---

void World::AddSystem(WorldSystem& system, SystemOrder order) {
  // The frame walks systems_ with range loops, and an insertion would invalidate their iterators.
  if (inFrame_) {
    log_.Write("World::AddSystem: refused during a frame; add systems before the frame loop runs");
    return;
  }
  for (const SystemEntry& e : systems_)
    if (e.system == &system) {
      log_.Write("World::AddSystem: refused, the system is added already");
      return;
    }
  // Inserting before the first greater order puts equal orders in the sequence they were added.
  // With Pointer and Physics present, Buttons lands between them.
  const auto at = std::find_if(systems_.begin(), systems_.end(), [order](const SystemEntry& e) { return e.order > order; });
  systems_.insert(at, SystemEntry{&system, order});
}

void World::RemoveSystem(WorldSystem& system) {
  std::erase_if(systems_, [&system](const SystemEntry& e) { return e.system == &system; });
}

void World::RunFrame(float unscaledDelta) {
  inFrame_ = true;
  unscaledDelta_ = unscaledDelta;
  // Game time never runs ahead of the physics steps that the frame may hold.
  const float maxDelta = static_cast<float>(settings_.maxPhysicsStepsPerFrame) * settings_.fixedStep;
  // With the default settings the cap is 16/60, about 0.267 s: a real 0.1 s at time scale 5 would
  // be 0.5 s and is cut to that.
  delta_ = std::min(unscaledDelta * timeScale_, maxDelta);
  time_ += delta_;
  ++frame_;
  routines_.BeginFrame(frame_, time_);

  for (const SystemEntry& e : systems_) e.system->OnFrameBegin();  // 1. input
  RunFirstFrames();                                                // 2.
  RunPhysicsSteps();                                               // 3.

  // 4. Most listed components rest (idle clips, paused effects): their flags are read eight at a
  // time. A call may change what the later ones want, so the word is read again after each.
  for (std::size_t word = 0, words = FlagWords(frameList_.size()); word < words; ++word) {
    const std::size_t first = word * kFlagsPerWord;
    for (std::uint64_t pending = FlagWord(first); pending != 0;) {
      // A set flag is the lowest bit of its byte, so trailing zeros divided by 8 give its place.
      // With bytes 2 and 5 set, 16 zeros give 2; the mask below then clears bytes 0 to 2, and 40
      // zeros give 5. After byte 7 the shift would be 64, which is undefined, hence the separate
      // case.
      const unsigned flag = static_cast<unsigned>(std::countr_zero(pending)) / 8;
      Component* c = frameList_[first + flag];
      if (c->IsActiveAndEnabled()) c->OnFrame();  // a node destroyed this frame is still listed
      pending = flag + 1 == kFlagsPerWord ? 0 : FlagWord(first) & (~std::uint64_t{0} << (8 * (flag + 1)));
    }
  }
  for (const SystemEntry& e : systems_) e.system->OnFrameUpdate();

  routines_.ResumeFrameWaits();  // 5.

  // The count is taken once, so components registered by a late call are not visited in this
  // frame.
  for (std::size_t i = 0, n = lateList_.size(); i < n; ++i) {  // 6.
    Component* c = lateList_[i];
    if (c->firstFrameDone_ && c->IsActiveAndEnabled()) c->OnLateFrame();
  }

  for (const SystemEntry& e : systems_) e.system->OnDraw();  // 7.
  routines_.ResumeEndOfFrameWaits();                         // 8.
  if (!destroyed_.empty()) RemoveDestroyed();                // 9.
  for (const SystemEntry& e : systems_) e.system->OnFrameEnd();  // 10.
  inFrame_ = false;
}

std::uint64_t World::FlagWord(std::size_t first) const {
  static_assert(std::endian::native == std::endian::little, "the first flag is the word's lowest byte");
  std::uint64_t flags;
  // Copying bytes avoids any alignment or aliasing trouble. It reads eight bytes, which the
  // padding to whole words guarantees.
  std::memcpy(&flags, frameCallWanted_.data() + first, sizeof flags);
  return flags;
}

void World::RunFirstFrames() {
  if (firstFrames_.empty()) return;
  // Components that appear during these calls get theirs next frame.
  firstFramesScratch_.swap(firstFrames_);
  for (std::size_t i = 0; i < firstFramesScratch_.size(); ++i) {
    Component* c = firstFramesScratch_[i];
    // Cleared before the test, so that a component skipped now can be queued again by a later
    // Activate.
    c->firstFrameQueued_ = false;
    if (c->firstFrameDone_ || !c->IsActiveAndEnabled()) continue;  // queued again when it is
    // Done and flagged before the call: the component gets OnFrame in this same frame, unless
    // OnFirstFrame pauses or disables it.
    c->firstFrameDone_ = true;
    UpdateFrameCall(*c);
    c->OnFirstFrame();
  }
  firstFramesScratch_.clear();
}

void World::RunPhysicsSteps() {
  // The frame's game time is capped at maxPhysicsStepsPerFrame steps, so the remainder carried
  // over is always less than one step and no step is ever dropped.
  const double step = settings_.fixedStep;
  physicsAccumulator_ += delta_;
  // The small margin lets a step run when rounding leaves the sum a hair short. Frames of 2.4
  // steps each run 2, 2 and then 3 steps, carrying 0.4, 0.8 and 0.2. At time scale 0 nothing is
  // added and no step runs.
  while (physicsAccumulator_ + 1e-9 >= step) {
    physicsAccumulator_ -= step;
    ++physicsSteps_;
    // While this is set, DeltaTime returns the fixed step, for the components and the systems
    // alike.
    inPhysicsStep_ = true;
    for (std::size_t i = 0, n = physicsList_.size(); i < n; ++i) {
      Component* c = physicsList_[i];
      if (c->firstFrameDone_ && c->IsActiveAndEnabled()) c->OnPhysicsStep();
    }
    for (const SystemEntry& e : systems_) e.system->OnPhysicsStep(settings_.fixedStep);
    inPhysicsStep_ = false;
  }
}

// --- Component ---

void Component::PauseFrameCalls(bool paused) {
  // Stops OnFrame alone; the physics and late loops do not read this flag. The component must
  // already sit on a node, through which the world is reached.
  if (frameCallsPaused_ == paused) return;
  frameCallsPaused_ = paused;
  node_->GetWorld().UpdateFrameCall(*this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  node_->GetWorld().OnEnabledChanged(*this);
}

}  // namespace airport
