#pragma once

// What the platform knows of the game's component types: each type declares its designer-set
// fields and its operations once, and that one declaration serves loading a scene, checking it,
// copying templates, inspecting values and running designer-set actions.
//
//   class Lamp : public Component {
//   public:
//     static void Describe(TypeBuilder<Lamp>& t) {
//       t.Field<&Lamp::_brightness>("_brightness");
//       t.Field<&Lamp::m_Switch>("m_Switch");
//       t.Operation<&Lamp::TurnOn>("TurnOn");
//     }
//   private:
//     float _brightness = 1.0f;
//     Switch* m_Switch = nullptr;
//     void TurnOn();
//   };
//   static constexpr const char* kTypeName = "Lamp";  (in the class)
//   registry.Register<Lamp>();

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Curve.h"

namespace airport {

class Component;
class Node;
struct ComponentType;

// A reference to a template node (a passenger, an item, a car, a star) that the game makes copies of.
struct TemplateRef {
  const Node* node = nullptr;
  explicit operator bool() const { return node != nullptr; }
};

// A colour, linear RGBA in 0..1.
using Color = glm::vec4;

enum class ValueKind {
  Bool, Int, Float, String, Vec2, Vec3, Colour, Quat, Curve, Enum,
  List, Record, NodeRef, ComponentRef, TemplateRef, Actions,
};

struct FieldInfo;

// How a C++ value type is read, written and walked without knowing it.
struct ValueType {
  ValueKind kind;
  std::string name;  // for messages: "float", "list of CashData", "reference to StackingManager"
  void (*copy)(void* dst, const void* src) = nullptr;

  // List
  const ValueType* element = nullptr;
  std::size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, std::size_t n) = nullptr;
  void* (*at)(void* list, std::size_t i) = nullptr;

  // Record: a plain struct with its own fields
  std::vector<FieldInfo> fields;

  // ComponentRef: the referenced type, a cast that fails for other types, and the field read and
  // written as a plain component pointer
  Component* (*castTo)(Component*) = nullptr;
  Component* (*getRef)(const void* field) = nullptr;
  void (*setRef)(void* field, Component* value) = nullptr;  // value must pass castTo
  std::string targetName;

  // Enum: the names of the values 0, 1, 2, ..., and the field read and written as that number
  std::vector<std::string> enumNames;
  int (*getEnum)(const void* field) = nullptr;
  void (*setEnum)(void* field, int value) = nullptr;
};

struct FieldInfo {
  std::string name;
  const ValueType* type;
  // The field inside its owner: a record's address, or a component as a Component* cast to void*.
  void* (*access)(void* owner);
};

// An operation that designer-set action lists and buttons can name: no argument, or one
// reference argument (a component of a given type, or a node).
struct OperationInfo {
  std::string name;
  const ValueType* argument = nullptr;  // null: no argument; else a NodeRef or ComponentRef type
  void (*invoke)(Component& target, Component* componentArgument, Node* nodeArgument) = nullptr;
};

// One entry of a designer-set action list: a target component, one of its operations, and the
// operation's argument when it takes one.
struct Action {
  Component* target = nullptr;
  const OperationInfo* operation = nullptr;
  Component* componentArgument = nullptr;
  Node* nodeArgument = nullptr;
};

// A designer-set event: the game invokes it, the scene chose what it calls.
class ActionList {
public:
  void Invoke() const;
  std::vector<Action>& Entries() { return entries_; }
  const std::vector<Action>& Entries() const { return entries_; }

private:
  std::vector<Action> entries_;
};

// A plain record type declares its fields with `static void Describe(RecordBuilder<R>&)`.
template <typename R>
class RecordBuilder;

// Enum types declare their value names with a specialisation of EnumNames.
template <typename E>
struct EnumNames;

template <typename T>
const ValueType& ValueTypeOf();

namespace detail {
template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };

template <typename T, typename = void> struct HasDescribeRecord : std::false_type {};
template <typename T>
struct HasDescribeRecord<T, std::void_t<decltype(T::Describe(std::declval<RecordBuilder<T>&>()))>>
    : std::true_type {};

template <typename T, typename = void> struct HasEnumNames : std::false_type {};
template <typename T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::names)>> : std::true_type {};

template <typename T>
void CopyValue(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <auto Member, typename Owner>
void* AccessMember(void* object) {
  return &(static_cast<Owner*>(object)->*Member);
}
// Component fields are reached from a Component* (passed as void*), so that a type with more than
// one base still finds its members.
template <auto Member, typename Owner>
void* AccessComponentMember(void* component) {
  return &(static_cast<Owner*>(static_cast<Component*>(component))->*Member);
}

template <typename T> struct MemberOf;
template <typename C, typename M> struct MemberOf<M C::*> { using Class = C; using Type = M; };

template <typename T>
ValueType MakeValueType();
}  // namespace detail

template <typename R>
class RecordBuilder {
public:
  explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
  template <auto Member>
  RecordBuilder& Field(std::string name) {
    using M = typename detail::MemberOf<decltype(Member)>::Type;
    fields_.push_back(FieldInfo{std::move(name), &ValueTypeOf<M>(), &detail::AccessMember<Member, R>});
    return *this;
  }

private:
  std::vector<FieldInfo>& fields_;
};

template <typename T>
const ValueType& ValueTypeOf() {
  static const ValueType type = detail::MakeValueType<T>();
  return type;
}

namespace detail {
template <typename T>
ValueType MakeValueType() {
  ValueType t{};
  t.copy = &CopyValue<T>;
  if constexpr (std::is_same_v<T, bool>) {
    t.kind = ValueKind::Bool; t.name = "bool";
  } else if constexpr (std::is_same_v<T, int>) {
    t.kind = ValueKind::Int; t.name = "int";
  } else if constexpr (std::is_same_v<T, float>) {
    t.kind = ValueKind::Float; t.name = "number";
  } else if constexpr (std::is_same_v<T, std::string>) {
    t.kind = ValueKind::String; t.name = "text";
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    t.kind = ValueKind::Vec2; t.name = "vector of 2 numbers";
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    t.kind = ValueKind::Vec3; t.name = "vector of 3 numbers";
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    t.kind = ValueKind::Colour; t.name = "colour";
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    t.kind = ValueKind::Quat; t.name = "rotation";
  } else if constexpr (std::is_same_v<T, Curve>) {
    t.kind = ValueKind::Curve; t.name = "curve";
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    t.kind = ValueKind::TemplateRef; t.name = "template reference";
  } else if constexpr (std::is_same_v<T, ActionList>) {
    t.kind = ValueKind::Actions; t.name = "action list";
  } else if constexpr (std::is_same_v<T, Node*>) {
    t.kind = ValueKind::NodeRef; t.name = "node reference";
  } else if constexpr (std::is_pointer_v<T>) {
    using Target = std::remove_pointer_t<T>;
    static_assert(std::is_base_of_v<Component, Target>, "a reference field points to a Node or a Component");
    t.kind = ValueKind::ComponentRef;
    t.castTo = [](Component* c) -> Component* { return dynamic_cast<Target*>(c); };
    t.getRef = [](const void* f) -> Component* { return *static_cast<Target* const*>(f); };
    t.setRef = [](void* f, Component* c) { *static_cast<Target**>(f) = static_cast<Target*>(c); };
    t.targetName = Target::kTypeName;
    t.name = "reference to " + t.targetName;
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(HasEnumNames<T>::value, "an enum field needs EnumNames<E>::names");
    t.kind = ValueKind::Enum;
    for (const char* n : EnumNames<T>::names) t.enumNames.emplace_back(n);
    t.getEnum = [](const void* f) { return static_cast<int>(*static_cast<const T*>(f)); };
    t.setEnum = [](void* f, int v) { *static_cast<T*>(f) = static_cast<T>(v); };
    t.name = "one of";
    for (const std::string& n : t.enumNames) t.name += " \"" + n + "\"";
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    t.kind = ValueKind::List;
    t.element = &ValueTypeOf<E>();
    t.name = "list of " + t.element->name;
    t.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
    t.resize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
    t.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
  } else if constexpr (HasDescribeRecord<T>::value) {
    t.kind = ValueKind::Record;
    t.name = T::kTypeName;
    RecordBuilder<T> builder(t.fields);
    T::Describe(builder);
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be designer data");
  }
  return t;
}
}  // namespace detail

// Everything the platform knows of one component type.
struct ComponentType {
  std::string name;
  std::unique_ptr<Component> (*create)() = nullptr;
  Component* (*cast)(Component*) = nullptr;  // the component as this type, or null
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Preconditions on designer data; returns an empty text when the data is sound, else a message
  // naming the field.
  std::function<std::string(const Component&)> check;
  std::uint32_t callbacks = 0;  // which lifecycle calls the type overrides (see Component)

  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
};

template <typename T>
class TypeBuilder {
public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <auto Member>
  TypeBuilder& Field(std::string name) {
    using M = typename detail::MemberOf<decltype(Member)>::Type;
    type_.fields.push_back(FieldInfo{std::move(name), &ValueTypeOf<M>(), &detail::AccessComponentMember<Member, T>});
    return *this;
  }

  // An operation with no argument, or with one Node* or component pointer argument.
  template <auto Method>
  TypeBuilder& Operation(std::string name) {
    OperationInfo op{std::move(name), nullptr, nullptr};
    if constexpr (std::is_invocable_v<decltype(Method), T&>) {
      op.invoke = [](Component& c, Component*, Node*) { (static_cast<T&>(c).*Method)(); };
    } else {
      using Arg = typename OperationArgument<decltype(Method)>::Type;
      op.argument = &ValueTypeOf<Arg>();
      if constexpr (std::is_same_v<Arg, Node*>)
        op.invoke = [](Component& c, Component*, Node* n) { (static_cast<T&>(c).*Method)(n); };
      else
        op.invoke = [](Component& c, Component* a, Node*) { (static_cast<T&>(c).*Method)(static_cast<Arg>(a)); };
    }
    type_.operations.push_back(std::move(op));
    return *this;
  }

  // A precondition on the designed values; `test` returns an empty text when they are sound.
  TypeBuilder& Check(std::string (*test)(const T&)) {
    type_.check = [test](const Component& c) { return test(static_cast<const T&>(c)); };
    return *this;
  }

private:
  template <typename M> struct OperationArgument;
  template <typename C, typename A> struct OperationArgument<void (C::*)(A)> { using Type = A; };
  ComponentType& type_;
};

// Points every node and component reference of the component's designer-set fields that the map
// names (a template's own nodes and components) at the map's value (their copies).
void RemapReferences(Component& component, const std::unordered_map<const void*, void*>& map);
// Copies every designer-set field from one component to another of the same type.
void CopyFields(const ComponentType& type, const Component& from, Component& to);

// Every component type a scene may name. The descriptors themselves are static (ComponentTypeOf<T>
// in Component.h); the registry indexes the ones the game registers.
class ComponentRegistry {
public:
  template <typename T>
  void Register();  // defined in Component.h
  void Add(const ComponentType& type) { types_[type.name] = &type; }
  const ComponentType* Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
  }
  const std::map<std::string, const ComponentType*, std::less<>>& Types() const { return types_; }

private:
  std::map<std::string, const ComponentType*, std::less<>> types_;
};

}  // namespace airport
