// The game's program with a few more component types that show, through --watch, what the
// pointer script, --call and --trace did: the app tests run it beside build/airport.

#include <string>
#include <string_view>

#include "app/AirportMain.h"
#include "app/ComponentTypes.h"
#include "game/frame/TavroAnalytics.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/core/World.h"
#include "platform/ui/PointerInput.h"

namespace airport {
namespace {

// Counts what the pointer did, frame by frame.
class PointerProbe final : public Component {
public:
  static constexpr const char* kTypeName = "PointerProbe";
  static void Describe(TypeBuilder<PointerProbe>& t) {
    t.Field<&PointerProbe::_downs>("_downs");
    t.Field<&PointerProbe::_ups>("_ups");
    t.Field<&PointerProbe::_held>("_held");
    t.Field<&PointerProbe::_position>("_position");
  }
  void OnFrame() override {
    const PointerInput* pointer = GetWorld().Shared<PointerInput>();
    _downs += pointer->WentDown();
    _ups += pointer->WentUp();
    _held = pointer->IsHeld();
    _position = pointer->Position();
  }
  int _downs = 0;
  int _ups = 0;
  bool _held = false;
  glm::vec2 _position{0.0f};
};

// Operations without argument, with a whole number, a number, a text, a component and a node.
class Counter final : public Component {
public:
  static constexpr const char* kTypeName = "Counter";
  static void Describe(TypeBuilder<Counter>& t) {
    t.Field<&Counter::_count>("_count");
    t.Field<&Counter::m_Marked>("m_Marked");
    t.Field<&Counter::_label>("_label");
    t.Field<&Counter::_scale>("_scale");
    t.Operation<&Counter::Increment>("Increment");
    t.Operation<&Counter::Add>("Add");
    t.Operation<&Counter::Scale>("Scale");
    t.Operation<&Counter::Label>("Label");
    t.Operation<&Counter::CopyFrom>("CopyFrom");
    t.Operation<&Counter::Mark>("Mark");
    t.Operation<&Counter::Report>("Report");
  }
  void Increment() { ++_count; }
  void Add(int amount) { _count += amount; }
  void Scale(float factor) { _scale *= factor; }
  void Label(std::string_view label) { _label = label; }
  void CopyFrom(Counter* other) { _count = other->_count; }
  void Mark(Node* node) { m_Marked = node; }
  // A debug log line and a design event, for --trace.
  void Report() {
    GetWorld().Log().Write("count " + std::to_string(_count));
    GetWorld().Shared<AnalyticsSink>()->DesignEvent("Probe:Report", static_cast<float>(_count));
  }
  int _count = 0;
  Node* m_Marked = nullptr;
  std::string _label;
  float _scale = 1.0f;
};

// Reports progress through the game's analytics wrapper, as the game's own components do.
class ProgressProbe final : public Component {
public:
  static constexpr const char* kTypeName = "ProgressProbe";
  static void Describe(TypeBuilder<ProgressProbe>& t) {
    t.Operation<&ProgressProbe::OpenRoom>("OpenRoom");
    t.Operation<&ProgressProbe::FirstSteps>("FirstSteps");
    t.Operation<&ProgressProbe::Note>("Note");
  }
  void OpenRoom() { TavroAnalytics::DesignEvent(GetWorld(), TavroAnalytics::RoomUnlock(3)); }
  void FirstSteps() { TavroAnalytics::UniqueProgression(GetWorld(), "FirstSteps", "tutorial"); }
  void Note() { TavroAnalytics::Progression(GetWorld(), "tutorial"); }
};

void RegisterProbeTypes(ComponentRegistry& registry) {
  RegisterComponentTypes(registry);
  registry.Register<PointerProbe>();
  registry.Register<Counter>();
  registry.Register<ProgressProbe>();
}

}  // namespace
}  // namespace airport

int main(int argc, char** argv) { return airport::RunAirport(argc, argv, &airport::RegisterProbeTypes); }
