/*
 * Gives tests a set of components whose designer-set fields, operations and data check are listed
 * by name in a static Describe, which pairs each text name with a member pointer.
 * RegisterSceneTestTypes enters the components in a registry; Payment is no component and is
 * reached as a field of Gauge and Linker. Operations leave their effect in counters or last-value
 * members that are kept out of Describe, so a test can read what ran.
 */
#pragma once

// Small component types that cover every kind of designer-set field, for the scene loader's tests,
// its benchmark and its fuzz target.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace airport::scenetest {
enum class Mood { Calm, Busy, Closed };
}  // namespace airport::scenetest

namespace airport {
// The specialization has to stand in airport, where EnumNames lives, so the scenetest namespace is
// closed above and reopened below.
template <>
struct EnumNames<scenetest::Mood> {
  // The order must follow the enumerators: Mood::Busy is 1 and names[1] is "Busy". Nothing checks
  // the two lists against each other, so change them together.
  static constexpr const char* names[] = {"Calm", "Busy", "Closed"};
};
}  // namespace airport

namespace airport::scenetest {

struct Payment {
  static constexpr const char* kTypeName = "Payment";
  static void Describe(RecordBuilder<Payment>& r) {
    r.Field<&Payment::amount>("amount");
    r.Field<&Payment::kind>("kind");
    r.Field<&Payment::m_Pile>("m_Pile");
  }
  int amount = 0;
  std::string kind;
  Node* m_Pile = nullptr;
};

// Every plain kind.
class Gauge : public Component {
public:
  static constexpr const char* kTypeName = "Gauge";
  static void Describe(TypeBuilder<Gauge>& t) {
    t.Field<&Gauge::_flag>("_flag");
    t.Field<&Gauge::_count>("_count");
    t.Field<&Gauge::_speed>("_speed");
    t.Field<&Gauge::_label>("_label");
    t.Field<&Gauge::_offset>("_offset");
    t.Field<&Gauge::_place>("_place");
    t.Field<&Gauge::_tint>("_tint");
    t.Field<&Gauge::_turn>("_turn");
    t.Field<&Gauge::_ease>("_ease");
    t.Field<&Gauge::_mood>("_mood");
    t.Field<&Gauge::_steps>("_steps");
    t.Field<&Gauge::_payments>("_payments");
    t.Field<&Gauge::_grid>("_grid");
  }
  void OnCreate() override { ++created; }

  bool _flag = false;
  int _count = 0;
  float _speed = 0.0f;
  std::string _label;
  glm::vec2 _offset{0.0f};
  glm::vec3 _place{0.0f};
  Color _tint{1.0f};
  // glm::quat takes w first, so this is the identity, no turn.
  glm::quat _turn{1.0f, 0.0f, 0.0f, 0.0f};
  Curve _ease;
  Mood _mood = Mood::Calm;
  std::vector<float> _steps;
  std::vector<Payment> _payments;
  std::vector<std::vector<int>> _grid;
  int created = 0;
};

// A data check, and operations without argument.
class Room : public Component {
public:
  static constexpr const char* kTypeName = "Room";
  static void Describe(TypeBuilder<Room>& t) {
    t.Field<&Room::_capacity>("_capacity");
    t.Operation<&Room::Open>("Open");
    t.Operation<&Room::Close>("Close");
    t.Check(&Room::CheckData);
  }
  // The default capacity of 3 just passes; 2 gives a message ending in "found 2".
  static std::string CheckData(const Room& room) {
    return room._capacity >= 3 ? "" : "_capacity: a room holds at least 3 passengers, found " + std::to_string(room._capacity);
  }
  void Open() { ++opened; }
  // No floor at zero: opened is the balance of Open over Close calls, -1 after a lone Close.
  void Close() { --opened; }

  int _capacity = 3;
  int opened = 0;
};

// Found through a reference to its base type.
class BigRoom : public Room {
public:
  // Hides Room's name, which would otherwise be inherited. Describe is not redeclared, so
  // BigRoom::Describe is still Room's and takes a TypeBuilder<Room>.
  static constexpr const char* kTypeName = "BigRoom";
};

// Every kind of reference, and operations with every kind of argument.
class Linker : public Component {
public:
  static constexpr const char* kTypeName = "Linker";
  static void Describe(TypeBuilder<Linker>& t) {
    t.Field<&Linker::m_Node>("m_Node");
    t.Field<&Linker::m_Room>("m_Room");
    t.Field<&Linker::m_Gauge>("m_Gauge");
    t.Field<&Linker::m_Template>("m_Template");
    t.Field<&Linker::m_Rooms>("m_Rooms");
    t.Field<&Linker::m_Payment>("m_Payment");
    t.Field<&Linker::OnDone>("OnDone");
    t.Operation<&Linker::Ping>("Ping");
    t.Operation<&Linker::Adopt>("Adopt");
    t.Operation<&Linker::Pair>("Pair");
    t.Operation<&Linker::Count>("Count");
    t.Operation<&Linker::Weigh>("Weigh");
    t.Operation<&Linker::Call>("Call");
  }
  void Ping() { ++pings; }
  void Adopt(Node* node) { adopted = node; }
  void Pair(Room* room) { paired = room; }
  // Shares its counter with Ping: one Ping and Count(5) leave 6.
  void Count(int amount) { pings += amount; }
  void Weigh(float weight) { weighed = weight; }
  void Call(const std::string& name) { called = name; }

  Node* m_Node = nullptr;
  Room* m_Room = nullptr;
  Gauge* m_Gauge = nullptr;
  TemplateRef m_Template;
  std::vector<Room*> m_Rooms;
  Payment m_Payment;
  ActionList OnDone;

  int pings = 0;
  Node* adopted = nullptr;
  Room* paired = nullptr;
  float weighed = 0.0f;
  std::string called;
};

// Inline, so several source files can include this header without a duplicate definition.
inline void RegisterSceneTestTypes(ComponentRegistry& registry) {
  registry.Register<Gauge>();
  registry.Register<Room>();
  registry.Register<BigRoom>();
  registry.Register<Linker>();
}

}  // namespace airport::scenetest
