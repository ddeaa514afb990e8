/*
 * Looks up a component type's declared members by name, runs designer-set action lists, and copies
 * designer data between components. Copying a template takes two steps in order: CopyFields
 * duplicates the values, pointers included, then RemapReferences redirects those pointers to the
 * copies. Remapping first would be undone by the copy.
 */
#include "platform/core/Reflection.h"

#include "platform/core/Component.h"

namespace airport {

// Returns the first match, so a repeated name hides later ones; adding fields afterwards can
// invalidate the pointer.
const FieldInfo* ComponentType::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const ValueInfo* ComponentType::FindValue(std::string_view n) const {
  for (const ValueInfo& v : values)
    if (v.name == n) return &v;
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view n) const {
  for (const OperationInfo& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

void ActionList::Invoke() const {
  for (const Action& a : entries_)
    if (a.target && a.operation) a.operation->invoke(*a.target, a.argument);
}

namespace {
// The map's void* values must have been made from exactly a P*, since static_cast from void*
// adjusts no base offset.
template <typename P>
void Remap(P*& pointer, const std::unordered_map<const void*, void*>& map) {
  if (!pointer) return;
  auto it = map.find(pointer);
  if (it != map.end()) pointer = static_cast<P*>(it->second);
}

void RemapValue(const ValueType& type, void* value, const std::unordered_map<const void*, void*>& map) {
  switch (type.kind) {
    case ValueKind::NodeRef:
      Remap(*static_cast<Node**>(value), map);
      break;
    case ValueKind::ComponentRef: {
      // Goes through Component*, because the field's own pointer type may hold a different address
      // under multiple inheritance.
      Component* c = type.getRef(value);
      Remap(c, map);
      type.setRef(value, c);
      break;
    }
    case ValueKind::Actions:
      for (Action& a : static_cast<ActionList*>(value)->Entries()) {
        Remap(a.target, map);
        if (Component** component = std::get_if<Component*>(&a.argument)) Remap(*component, map);
        if (Node** node = std::get_if<Node*>(&a.argument)) Remap(*node, map);
      }
      break;
    case ValueKind::List:
      for (std::size_t i = 0, n = type.size(value); i < n; ++i) RemapValue(*type.element, type.at(value, i), map);
      break;
    case ValueKind::Record:
      for (const FieldInfo& f : type.fields) RemapValue(*f.type, f.access(value), map);
      break;
    // TemplateRef lands here too, so a copy keeps naming the same template node.
    default:
      break;
  }
}
}  // namespace

void RemapReferences(Component& component, const std::unordered_map<const void*, void*>& map) {
  for (const FieldInfo& f : component.Type().fields) RemapValue(*f.type, f.access(&component), map);
}

void CopyFields(const ComponentType& type, const Component& from, Component& to) {
  for (const FieldInfo& f : type.fields)
    f.type->copy(f.access(&to), f.access(const_cast<Component*>(&from)));
}

}  // namespace airport
