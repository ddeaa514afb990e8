#pragma once

// What the platform knows of the game's component types: each type declares its designer-set
// fields, the run-time state worth inspecting and its operations once, and that one declaration
// serves loading a scene, checking it, copying templates, inspecting values (--watch) and running
// designer-set actions and tool calls (--call).
//
//   class Lamp : public Component {
//   public:
//     static void Describe(TypeBuilder<Lamp>& t) {
//       t.Field<&Lamp::_brightness>("_brightness");  // designer data: loaded, copied, inspected
//       t.Field<&Lamp::m_Switch>("m_Switch");
//       t.Value<&Lamp::IsLit>("IsLit");              // run-time state: inspected only
//       t.Value<&Lamp::Hours>("Hours");              // a const getter works the same way
//       t.Operation<&Lamp::TurnOn>("TurnOn");        // no argument
//       t.Operation<&Lamp::Dim>("Dim");              // one number, text or reference argument
//     }
//   private:
//     float _brightness = 1.0f;
//     Switch* m_Switch = nullptr;
//     bool IsLit = false;
//     float Hours() const;
//     void TurnOn();
//     void Dim(float amount);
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
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Handle.h"

namespace airport {

class Component;
class Node;
class Routine;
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

// Room for a value that a getter hands back by value (a flag, a number, a vector, a pointer), so
// that reading it allocates nothing.
struct ValueScratch {
  alignas(16) unsigned char bytes[32];
};

// A value the inspection tools can read: a designer-set field, or run-time state declared with
// TypeBuilder::Value (a member or a const getter). Never written through this.
struct ValueInfo {
  std::string name;
  const ValueType* type;
  // The value's address: the member itself, or `scratch` holding what the getter returned.
  const void* (*read)(const Component& component, ValueScratch& scratch);
};

// The argument an operation is given: none, a whole number, a number, a text, a node or a component.
using OperationArgument = std::variant<std::monostate, int, float, std::string, Node*, Component*>;

// An operation that designer-set action lists, buttons and --call can name: no argument, or one
// whole number, number, text, node or component of a given type. An operation that returns a
// routine runs it as a routine of the target component.
struct OperationInfo {
  std::string name;
  const ValueType* argument = nullptr;  // null: no argument; else an Int, Float, String, NodeRef or ComponentRef type
  // `argument` holds the alternative that the argument's type names (a component that passes its castTo).
  void (*invoke)(Component& target, const OperationArgument& argument) = nullptr;
};

// One entry of a designer-set action list: a target component, one of its operations, and the
// operation's argument when it takes one.
struct Action {
  Component* target = nullptr;
  const OperationInfo* operation = nullptr;
  OperationArgument argument{};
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

// A member function's result and arguments.
template <typename T> struct MethodOf;
template <typename R, typename C, bool NE, typename... A>
struct MethodOf<R (C::*)(A...) noexcept(NE)> {
  using Result = R;
  using Arguments = std::tuple<A...>;
  static constexpr bool kConst = false;
};
template <typename R, typename C, bool NE, typename... A>
struct MethodOf<R (C::*)(A...) const noexcept(NE)> {
  using Result = R;
  using Arguments = std::tuple<A...>;
  static constexpr bool kConst = true;
};

// How an operation's parameter is given: `Stored` is the value type that names its kind (int, float,
// std::string, Node* or a component pointer), `From` hands the stored argument to the parameter.
template <typename P>
struct OperationParameter {
  using Plain = std::remove_cvref_t<P>;
  static constexpr bool kText = std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view>;
  static constexpr bool kNodeOrComponent =
      std::is_same_v<std::remove_cv_t<std::remove_pointer_t<Plain>>, Node> ||
      std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<Plain>>>;
  static_assert(std::is_same_v<Plain, int> || std::is_same_v<Plain, float> || kText || kNodeOrComponent,
                "an operation takes a whole number, a number, a text, a node or a component");
  using Target = std::remove_cv_t<std::remove_pointer_t<Plain>>;
  using Stored = std::conditional_t<kText, std::string, std::conditional_t<kNodeOrComponent, Target*, Plain>>;

  static decltype(auto) From(const OperationArgument& argument) {
    if constexpr (kText) {
      return std::get<std::string>(argument);
    } else if constexpr (std::is_same_v<Target, Node>) {
      Node* node = std::get<Node*>(argument);
      if constexpr (std::is_pointer_v<Plain>) return node; else return static_cast<P>(*node);
    } else if constexpr (kNodeOrComponent) {
      Target* component = static_cast<Target*>(std::get<Component*>(argument));
      if constexpr (std::is_pointer_v<Plain>) return component; else return static_cast<P>(*component);
    } else {
      return std::get<Plain>(argument);
    }
  }
};

// A component that the operation keeps across waits comes as a handle (a routine's parameter).
template <typename T>
struct OperationParameter<Handle<T>> {
  static_assert(std::is_base_of_v<Component, T>, "a handle parameter names a component type");
  static constexpr bool kText = false;
  using Target = T;
  using Stored = T*;
  static Handle<T> From(const OperationArgument& argument) {
    return Handle<T>(static_cast<T*>(std::get<Component*>(argument)));
  }
};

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
  // What the inspection tools read: every field, then the declared run-time state, in order.
  std::vector<ValueInfo> values;
  std::vector<OperationInfo> operations;
  // Preconditions on designer data; returns an empty text when the data is sound, else a message
  // naming the field.
  std::function<std::string(const Component&)> check;
  std::uint32_t callbacks = 0;  // which lifecycle calls the type overrides (see Component)

  const FieldInfo* FindField(std::string_view n) const;
  const ValueInfo* FindValue(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
};

namespace detail {
template <auto Member, typename Owner>
const void* ReadMember(const Component& component, ValueScratch&) {
  return &(static_cast<const Owner&>(component).*Member);
}

template <typename T> struct IsHandle : std::false_type {};
template <> struct IsHandle<NodeHandle> : std::true_type { using Target = Node; };
template <typename C> struct IsHandle<Handle<C>> : std::true_type { using Target = C; };

template <auto Member, typename Owner>
const void* ReadHandle(const Component& component, ValueScratch& scratch) {
  using Target = typename IsHandle<typename MemberOf<decltype(Member)>::Type>::Target;
  return ::new (static_cast<void*>(scratch.bytes)) Target*((static_cast<const Owner&>(component).*Member).Get());
}

template <auto Getter, typename Owner>
const void* ReadGetter(const Component& component, ValueScratch& scratch) {
  using R = typename MethodOf<decltype(Getter)>::Result;
  if constexpr (std::is_reference_v<R>) {
    return &(static_cast<const Owner&>(component).*Getter)();
  } else {
    static_assert(std::is_trivially_copyable_v<R> && std::is_trivially_destructible_v<R> &&
                      sizeof(R) <= sizeof(ValueScratch) && alignof(R) <= alignof(ValueScratch),
                  "a getter returns a plain value (a flag, a number, a vector, a pointer) or a reference");
    return ::new (static_cast<void*>(scratch.bytes)) R((static_cast<const Owner&>(component).*Getter)());
  }
}

template <auto Method, typename Owner>
void InvokeOperation(Component& component, const OperationArgument& argument) {
  using Traits = MethodOf<decltype(Method)>;
  Owner& self = static_cast<Owner&>(component);
  if constexpr (std::tuple_size_v<typename Traits::Arguments> == 0) {
    if constexpr (std::is_same_v<typename Traits::Result, Routine>)
      self.StartRoutine((self.*Method)());
    else
      (self.*Method)();
  } else {
    using Parameter = OperationParameter<std::tuple_element_t<0, typename Traits::Arguments>>;
    if constexpr (std::is_same_v<typename Traits::Result, Routine>)
      self.StartRoutine((self.*Method)(Parameter::From(argument)));
    else
      (self.*Method)(Parameter::From(argument));
  }
}
}  // namespace detail

template <typename T>
class TypeBuilder {
public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // Designer data: read from scene files, copied with templates, shown by the inspection tools.
  template <auto Member>
  TypeBuilder& Field(std::string name) {
    using M = typename detail::MemberOf<decltype(Member)>::Type;
    type_.values.push_back(ValueInfo{name, &ValueTypeOf<M>(), &detail::ReadMember<Member, T>});
    type_.fields.push_back(FieldInfo{std::move(name), &ValueTypeOf<M>(), &detail::AccessComponentMember<Member, T>});
    return *this;
  }

  // Run-time state that the inspection tools show and nothing else touches: a data member, or a
  // const member function without arguments.
  template <auto Member>
  TypeBuilder& Value(std::string name) {
    if constexpr (std::is_member_function_pointer_v<decltype(Member)>) {
      using Traits = detail::MethodOf<decltype(Member)>;
      static_assert(Traits::kConst && std::tuple_size_v<typename Traits::Arguments> == 0,
                    "a value is a data member or a const getter without arguments");
      using R = std::remove_cvref_t<typename Traits::Result>;
      type_.values.push_back(ValueInfo{std::move(name), &ValueTypeOf<R>(), &detail::ReadGetter<Member, T>});
    } else {
      using M = typename detail::MemberOf<decltype(Member)>::Type;
      if constexpr (detail::IsHandle<M>::value) {
        // A handle reads as what it refers to now: a node or component, or null once it is gone.
        using Target = typename detail::IsHandle<M>::Target;
        type_.values.push_back(ValueInfo{std::move(name), &ValueTypeOf<Target*>(), &detail::ReadHandle<Member, T>});
      } else {
        type_.values.push_back(ValueInfo{std::move(name), &ValueTypeOf<M>(), &detail::ReadMember<Member, T>});
      }
    }
    return *this;
  }

  // An operation with no argument or one: a whole number (int), a number (float), a text
  // (std::string, std::string_view), a node (Node* or Node&) or a component (pointer or reference).
  // One that returns a Routine runs it on the target; its text, if any, is taken by value.
  template <auto Method>
  TypeBuilder& Operation(std::string name) {
    using Traits = detail::MethodOf<decltype(Method)>;
    using Arguments = typename Traits::Arguments;
    static_assert(std::tuple_size_v<Arguments> <= 1, "an operation takes at most one argument");
    static_assert(std::is_void_v<typename Traits::Result> || std::is_same_v<typename Traits::Result, Routine>,
                  "an operation returns nothing or a routine");
    OperationInfo op{std::move(name), nullptr, &detail::InvokeOperation<Method, T>};
    if constexpr (std::tuple_size_v<Arguments> == 1) {
      using P = std::tuple_element_t<0, Arguments>;
      using Parameter = detail::OperationParameter<P>;
      // A routine outlives the call: it must own its text.
      static_assert(!(std::is_same_v<typename Traits::Result, Routine> && Parameter::kText &&
                      !std::is_same_v<P, std::string>),
                    "a routine operation takes its text as a std::string by value");
      op.argument = &ValueTypeOf<typename Parameter::Stored>();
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
