/*
 * Turns typed values into JSON text appended to the caller's string. AppendValueJson switches on
 * the type's kind, writes scalars through the number and text helpers, and calls itself for list
 * elements and record fields. References become path strings through PathFrom, whose result
 * depends on whether the owner node is in a template. The value pointer is untyped, so it must
 * point to an object of the kind that the type names.
 */
#include "platform/scene/ValueJson.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/core/Component.h"

namespace airport {

namespace {

// Without a format argument to_chars gives the shortest digits that read back as the same value of
// that type, so a float must stay a float: 0.1f gives 0.1, but widened to double it would give
// 0.10000000149011612. The 64 chars hold the longest int, float or double.
template <typename Number>
void AppendChars(std::string& out, Number value) {
  std::array<char, 64> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), written.ptr);
}

// The pointer must lead to count floats in a row; callers pass the address of a vector's x member.
void AppendFloats(std::string& out, const float* values, int count) {
  out += '[';
  for (int i = 0; i < count; ++i) {
    if (i) out += ',';
    AppendJsonNumber(out, values[i]);
  }
  out += ']';
}

// Climbs to the node without a parent; a node that has none is its own root.
const Node& TemplateRootOf(const Node& node) {
  const Node* root = &node;
  while (root->Parent()) root = root->Parent();
  return *root;
}

// The path that the scene file would use for `target`, seen from `owner`.
std::string PathFrom(const Node& target, const Node& owner) {
  if (!owner.IsTemplate()) return target.Path();
  const Node& root = TemplateRootOf(owner);
  if (&target == &root) return ".";
  // The leading slash marks a full path and keeps it apart from one relative to the root.
  if (!target.IsDescendantOf(root)) return "/" + target.Path();
  std::string relative = target.Name();
  // Names are put in front while climbing: for Bulb under Lamp under the root the text is Bulb,
  // then Lamp/Bulb, and the root's own name is left out. The loop has no test for a missing
  // parent; it relies on the IsDescendantOf check above to know that it will meet the root.
  for (const Node* n = target.Parent(); n != &root; n = n->Parent()) relative = n->Name() + "/" + relative;
  return relative;
}

void AppendNodePath(std::string& out, const Node& target, const Node& owner) {
  AppendJsonText(out, PathFrom(target, owner));
}

void AppendComponentPath(std::string& out, const Component& target, const Node& owner) {
  AppendJsonText(out, PathFrom(target.GetNode(), owner) + "#" + target.Type().name);
}

void AppendActionArgument(std::string& out, const OperationArgument& argument, const Node& owner) {
  // An empty argument writes no member at all. A null node or component pointer is different: it
  // fails its test below, falls through to the last branch and is written as null.
  if (std::holds_alternative<std::monostate>(argument)) return;
  out += ",\"argument\":";
  if (const int* whole = std::get_if<int>(&argument))
    AppendChars(out, *whole);
  else if (const float* number = std::get_if<float>(&argument))
    AppendJsonNumber(out, *number);
  else if (const std::string* text = std::get_if<std::string>(&argument))
    AppendJsonText(out, *text);
  else if (Node* const* node = std::get_if<Node*>(&argument); node && *node)
    AppendNodePath(out, **node, owner);
  else if (Component* const* component = std::get_if<Component*>(&argument); component && *component)
    AppendComponentPath(out, **component, owner);
  else
    out += "null";
}

}  // namespace

void AppendJsonText(std::string& out, std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[static_cast<unsigned char>(c) >> 4];
          out += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
  if (std::isfinite(value))
    AppendChars(out, value);
  else
    out += "null";
}

void AppendJsonNumber(std::string& out, float value) {
  if (std::isfinite(value))
    AppendChars(out, value);
  else
    out += "null";
}

void AppendValueJson(std::string& out, const ValueType& type, const void* value, const Node& owner) {
  switch (type.kind) {
    case ValueKind::Bool: out += *static_cast<const bool*>(value) ? "true" : "false"; return;
    case ValueKind::Int: AppendChars(out, *static_cast<const int*>(value)); return;
    case ValueKind::Float: AppendJsonNumber(out, *static_cast<const float*>(value)); return;
    case ValueKind::String: AppendJsonText(out, *static_cast<const std::string*>(value)); return;
    case ValueKind::Vec2: AppendFloats(out, &static_cast<const glm::vec2*>(value)->x, 2); return;
    case ValueKind::Vec3: AppendFloats(out, &static_cast<const glm::vec3*>(value)->x, 3); return;
    case ValueKind::Colour: AppendFloats(out, &static_cast<const glm::vec4*>(value)->x, 4); return;
    case ValueKind::Quat: {
      const glm::vec3 euler = QuatToEuler(*static_cast<const glm::quat*>(value));
      AppendFloats(out, &euler.x, 3);
      return;
    }
    case ValueKind::Curve: {
      out += '[';
      bool first = true;
      for (const CurveKey& key : static_cast<const Curve*>(value)->Keys()) {
        if (!first) out += ',';
        first = false;
        out += "{\"time\":";
        AppendJsonNumber(out, key.time);
        out += ",\"value\":";
        AppendJsonNumber(out, key.value);
        out += ",\"in\":";
        AppendJsonNumber(out, key.inTangent);
        out += ",\"out\":";
        AppendJsonNumber(out, key.outTangent);
        out += '}';
      }
      out += ']';
      return;
    }
    case ValueKind::Enum: {
      // The number is also the position in enumNames, counted from 0.
      const int index = type.getEnum(value);
      if (index >= 0 && static_cast<std::size_t>(index) < type.enumNames.size())
        AppendJsonText(out, type.enumNames[static_cast<std::size_t>(index)]);
      else
        AppendChars(out, index);  // a value the names do not cover, shown as it is
      return;
    }
    case ValueKind::List: {
      out += '[';
      // The const is cast off because the accessor is handed a plain void pointer; the elements
      // are just read here.
      void* list = const_cast<void*>(value);
      for (std::size_t i = 0, n = type.size(value); i < n; ++i) {
        if (i) out += ',';
        AppendValueJson(out, *type.element, type.at(list, i), owner);
      }
      out += ']';
      return;
    }
    case ValueKind::Record: {
      out += '{';
      bool first = true;
      for (const FieldInfo& field : type.fields) {
        if (!first) out += ',';
        first = false;
        AppendJsonText(out, field.name);
        out += ':';
        AppendValueJson(out, *field.type, field.access(const_cast<void*>(value)), owner);
      }
      out += '}';
      return;
    }
    case ValueKind::NodeRef: {
      const Node* node = *static_cast<Node* const*>(value);
      if (node)
        AppendNodePath(out, *node, owner);
      else
        out += "null";
      return;
    }
    case ValueKind::ComponentRef: {
      const Component* component = type.getRef(value);
      if (component)
        AppendComponentPath(out, *component, owner);
      else
        out += "null";
      return;
    }
    case ValueKind::TemplateRef: {
      const Node* node = static_cast<const TemplateRef*>(value)->node;
      // A template is named by its own path whoever the owner is, unlike the node and component
      // references above.
      if (node)
        AppendJsonText(out, node->Path());
      else
        out += "null";
      return;
    }
    case ValueKind::Actions: {
      out += '[';
      bool first = true;
      // A missing target or operation still gets its member, as null, so the two are present in
      // each entry; the argument may be left out.
      for (const Action& action : static_cast<const ActionList*>(value)->Entries()) {
        if (!first) out += ',';
        first = false;
        out += "{\"target\":";
        if (action.target)
          AppendComponentPath(out, *action.target, owner);
        else
          out += "null";
        out += ",\"operation\":";
        if (action.operation)
          AppendJsonText(out, action.operation->name);
        else
          out += "null";
        AppendActionArgument(out, action.argument, owner);
        out += '}';
      }
      out += ']';
      return;
    }
  }
}

}  // namespace airport
