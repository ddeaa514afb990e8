/*
 * Builds the nodes and components of a parsed JSON scene in a world, or refuses the file with one
 * message that names the place. SceneBuilder first creates nodes and sets plain values, putting
 * references aside as PendingReference entries; it resolves these once the nodes exist, and last
 * runs the components' own checks. A problem is thrown as a Refusal and becomes a text in
 * CheckScene or BuildScene. LoadScene parses, rehearses the build in a throwaway world and only
 * then builds in the real one, so a bad file is caught before the real world is touched.
 */
#include "platform/scene/SceneLoader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/TextFile.h"

namespace airport {

namespace {

// Deeper trees are refused rather than risk the stack on hostile input.
constexpr int kMaxNodeDepth = 100;

// A refusal travels up from wherever the builder finds it; only its message leaves the loader.
struct Refusal {
  // Complete with file, node and field, so the functions that catch it return it as it stands.
  std::string message;
};

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// Words what a field accepts, for the "expected ..., found ..." messages. References mention null
// here because a field may be left without one.
std::string Expected(const ValueType& type) {
  switch (type.kind) {
    case ValueKind::Bool: return "true or false";
    case ValueKind::Int: return "a whole number";
    case ValueKind::Float: return "a number";
    case ValueKind::String: return "a text";
    case ValueKind::Vec2: return "a list of 2 numbers";
    case ValueKind::Vec3: return "a list of 3 numbers";
    case ValueKind::Colour: return "a list of 4 numbers (red, green, blue, alpha)";
    case ValueKind::Quat: return "a list of 3 angles in degrees";
    case ValueKind::Curve: return "a list of keys {\"time\", \"value\", \"in\", \"out\"}";
    case ValueKind::Enum: return type.name;
    case ValueKind::List: return "a list of " + type.element->name;
    case ValueKind::Record: return "a " + type.name + " object";
    case ValueKind::NodeRef: return "a node path or null";
    case ValueKind::ComponentRef: return "\"node/path#" + type.targetName + "\" or null";
    case ValueKind::TemplateRef: return "a template name or null";
    case ValueKind::Actions: return "a list of actions {\"target\", \"operation\", \"argument\"}";
  }
  return type.name;
}

// An operation's argument, which must be given: a whole number, a number, a text or a reference.
std::string ExpectedArgument(const ValueType& type) {
  // Node and component references drop the "or null" that Expected offers, since ReadActions
  // refuses a null argument.
  switch (type.kind) {
    case ValueKind::NodeRef: return "a node path";
    case ValueKind::ComponentRef: return "\"node/path#" + type.targetName + "\"";
    default: return Expected(type);
  }
}

// Joins the names of fields or operations for a message; an empty list gives "none", so the text
// reads "(fields: none)".
template <typename List>
std::string Names(const List& list) {
  std::string names;
  for (const auto& entry : list) {
    if (!names.empty()) names += ", ";
    names += entry.name;
  }
  return names.empty() ? "none" : names;
}

// "<file>: <node>: <Component>.<field>", leaving out the parts that are empty.
std::string Where(std::string_view file, std::string_view node, std::string_view component, std::string_view field) {
  std::string where(file);
  if (!node.empty()) {
    where += ": ";
    where += node;
  }
  // A field follows its component after a dot, but stands after a colon when there is no
  // component: "scene.json: Lobby: UiRect.anchorMin" against "scene.json: Lobby: tag".
  if (!component.empty()) {
    where += ": ";
    where += component;
    if (!field.empty()) {
      where += '.';
      where += field;
    }
  } else if (!field.empty()) {
    where += ": ";
    where += field;
  }
  return where;
}

// Puts the same "template " in front as Label does, so messages written while resolving name a
// node like those written while reading.
std::string NodeLabel(const Node& node) { return node.IsTemplate() ? "template " + node.Path() : node.Path(); }

// Together with std::equal_to<> this lets the map be searched with a string_view, without building
// a std::string for each lookup.
struct PathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

// Nodes by path. A path that two nodes share may not be referenced: it names neither.
class NodeIndex {
public:
  // Returns the path as kept in the index.
  const std::string& Add(std::string path, Node& node) {
    // A second node with the same path does not replace the first; it only marks the entry.
    // Siblings may therefore share a name, and the refusal comes from Find when a reference uses
    // that path.
    auto [slot, added] = paths_.try_emplace(std::move(path), Entry{&node, false});
    if (!added) slot->second.ambiguous = true;
    // Keys of an unordered_map stay where they are when it rehashes, so ReadNode can hold this
    // reference while the children are being added.
    return slot->first;
  }
  // The node, or null with the reason in `why`; `what` is "node" or "template".
  Node* Find(std::string_view path, std::string_view what, std::string& why) const {
    const auto found = paths_.find(path);
    if (found == paths_.end()) {
      why = "no " + std::string(what) + " " + Quoted(path);
      return nullptr;
    }
    if (found->second.ambiguous) {
      why = Quoted(path) + " names more than one " + std::string(what);
      return nullptr;
    }
    return found->second.node;
  }

private:
  struct Entry {
    Node* node;
    bool ambiguous;
  };
  std::unordered_map<std::string, Entry, PathHash, std::equal_to<>> paths_;
};

// A field of a component or a record by name, looked for from `hint` on: scene files mostly give
// the fields in the order of their declaration.
const FieldInfo* FindField(const std::vector<FieldInfo>& fields, std::string_view name, std::size_t& hint) {
  // Goes once round the list from the hint, so a field out of order is still found. With 4 fields
  // and hint 3 the indexes tried are 3, 0, 1, 2. A hit on the last field sets the hint to 4, which
  // the modulo brings back to 0. An empty list never enters the loop, so there is no division by
  // zero.
  for (std::size_t n = 0, count = fields.size(); n < count; ++n) {
    const std::size_t i = (hint + n) % count;
    if (fields[i].name == name) {
      hint = i + 1;
      return &fields[i];
    }
  }
  return nullptr;
}

// A reference read from the file, resolved once every node of the file exists.
struct PendingReference {
  // Decides how ResolveReferences casts `target`: a Node pointer, a component field written
  // through its type's setRef, a TemplateRef, or an Action whose target or argument is filled in.
  enum class Slot { Node, Component, Template, ActionTarget, ActionArgument };
  Slot slot;
  // A raw address inside a component, so the object must not move between reading and resolving.
  // Lists that hold references are given their full size before their elements are read for this
  // reason.
  void* target;                // the field, or the Action
  const ValueType* type;       // Component, ActionArgument: the reference's type
  const ComponentType* named;  // the "#Type" part
  std::string path;            // the node part, or the template's name
  Node* templateRoot;          // relative paths start here; null in the scene
  // Where it was read, for the message.
  const Node* owner;
  // A view into the document's text buffer, so the document must live until the references are
  // resolved.
  std::string_view component;
  // Written out while reading, because the path parts are popped long before the reference is
  // resolved.
  std::string field;
};

// Reads one scene document into one world. Any refusal is thrown as a Refusal.
class SceneBuilder {
public:
  // Keeps references and a view of the file name, so the arguments must outlive the builder. The
  // indexes and the pending list are not cleared between calls, so one builder serves one Build.
  SceneBuilder(World& world, const ComponentRegistry& registry, std::string_view file)
      : world_(world), registry_(registry), file_(file) {}

  // `assetRoots`: nodes built before, which the scene's references may name as its own.
  LoadedScene Build(JsonValue doc, std::span<Node* const> assetRoots) {
    // Asset nodes share the index with the scene's own nodes. A scene node with the same full path
    // as an asset node makes that path ambiguous, and a reference to it is refused.
    for (Node* root : assetRoots) IndexAssetNodes(*root);
    if (!doc.IsObject()) WrongType("an object with \"nodes\" and \"templates\"", doc);
    static constexpr std::array<std::string_view, 2> kKeys = {"nodes", "templates"};
    // The values come back in the order of kKeys: 0 is "nodes", 1 is "templates". Either may be
    // absent, which ReadRoots takes as an empty list.
    const auto members = Sort(doc, kKeys);
    RefuseStrayKeys(members, kKeys);
    LoadedScene scene;
    ReadRoots(members.values[0], "nodes", false, scene.roots);
    ReadRoots(members.values[1], "templates", true, scene.templates);
    // Waits until both lists are read, since a node may refer to one further down the file or to a
    // template.
    ResolveReferences();
    // Comes after the references, so that a check sees them filled in.
    RunChecks();
    return scene;
  }

private:
  // --- messages ---
  std::string Here() const { return Where(file_, nodeLabel_, component_, FieldText()); }
  // Uses the place recorded with the reference; by the time it is resolved, the builder's own
  // place has moved on to the last thing read.
  std::string WhereRead(const PendingReference& ref) const {
    return Where(file_, NodeLabel(*ref.owner), ref.component, ref.field);
  }
  [[noreturn]] void Refuse(std::string_view what) const { throw Refusal{Here() + ": " + std::string(what)}; }
  // Gives texts such as "scene.json: Lobby: active: expected true or false, found 3.5". `found`
  // must be a valid handle, as Describe reads its kind.
  [[noreturn]] void WrongType(std::string_view expected, JsonValue found) const {
    Refuse("expected " + std::string(expected) + ", found " + found.Describe());
  }

  // The members of an object put in the order of the keys it may have, with the first key it
  // may not have and the first key it gives twice.
  template <std::size_t N>
  struct Members {
    // values[k] belongs to known[k]; a key that was not given leaves an invalid handle, so test
    // Valid() before reading.
    std::array<JsonValue, N> values;
    std::string_view unknown, twice;
  };
  template <std::size_t N>
  static Members<N> Sort(JsonValue object, const std::array<std::string_view, N>& known) {
    // Sorts without refusing anything. ReadNode relies on this: it needs the name first, and calls
    // RefuseStrayKeys only when the node's path can appear in the message. A repeated key keeps
    // its first value.
    Members<N> members;
    for (const JsonValue member : object) {
      std::size_t k = 0;
      while (k < N && known[k] != member.Key()) ++k;
      if (k == N) {
        if (members.unknown.empty()) members.unknown = member.Key();
      } else if (members.values[k].Valid()) {
        if (members.twice.empty()) members.twice = member.Key();
      } else {
        members.values[k] = member;
      }
    }
    return members;
  }
  template <std::size_t N>
  void RefuseStrayKeys(const Members<N>& members, const std::array<std::string_view, N>& known) const {
    // When an object has both a repeated and an unknown key, the repeated one is reported.
    if (!members.twice.empty()) Refuse("key " + Quoted(members.twice) + " given twice");
    if (members.unknown.empty()) return;
    std::string names;
    for (std::string_view key : known) names += (names.empty() ? "" : ", ") + std::string(key);
    Refuse("unknown key " + Quoted(members.unknown) + " (known: " + names + ")");
  }
  // Fields of a component or a record, each given at most once.
  class FieldsSeen {
  public:
    explicit FieldsSeen(const std::vector<FieldInfo>& fields) : fields_(fields), seen_(fields.size()) {}
    // False when the field was given before.
    bool First(const FieldInfo& field) {
      // The index is the field's distance from the start of the list, so `field` must be an
      // element of the very vector given to the constructor. The pointers FindField returns are.
      char& seen = seen_[static_cast<std::size_t>(&field - fields_.data())];
      const bool first = !seen;
      seen = 1;
      return first;
    }

  private:
    const std::vector<FieldInfo>& fields_;
    std::vector<char> seen_;
  };

  // The field path grows as the reader goes into lists and records and shrinks back after; it is
  // written out only for a message.
  struct PathPart {
    // Only a view: a key from the file lives in the document, and the others are literals.
    std::string_view key;
    std::size_t index;
    bool isIndex;
  };
  class FieldScope {
  public:
    // The part is removed by the destructor, so early returns, `continue` and exceptions leave the
    // path as it was. AtNode and ReadComponent rewrite the whole path and must not run while a
    // scope is alive, or its destructor would pop a part that is no longer there.
    FieldScope(std::vector<PathPart>& parts, std::string_view key) : parts_(parts) { parts_.push_back({key, 0, false}); }
    FieldScope(std::vector<PathPart>& parts, std::size_t index) : parts_(parts) { parts_.push_back({{}, index, true}); }
    ~FieldScope() { parts_.pop_back(); }
    // A copy would pop the same list a second time.
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    std::vector<PathPart>& parts_;
  };
  // "_payments[1].amount"
  std::string FieldText() const {
    std::string text;
    for (const PathPart& part : field_) {
      if (part.isIndex) {
        text += '[' + std::to_string(part.index) + ']';
      } else {
        if (!text.empty()) text += '.';
        text += part.key;
      }
    }
    return text;
  }

  // --- nodes ---
  void IndexAssetNodes(Node& node) {
    scene_.Add(node.Path(), node);
    for (Node* child : node.Children()) IndexAssetNodes(*child);
  }

  void ReadRoots(JsonValue list, std::string_view key, bool templates, std::vector<Node*>& out) {
    // A missing list is allowed and leaves `out` empty.
    if (!list.Valid()) return;
    AtNode("");
    if (!list.IsArray()) {
      FieldScope scope(field_, key);
      WrongType("a list of nodes", list);
    }
    out.reserve(list.Size());
    std::size_t index = 0;
    // Roots start with no parent, an empty parent path and depth 0. The index only serves messages
    // about a node without a usable name.
    for (const JsonValue node : list) out.push_back(&ReadNode(node, nullptr, "", templates, nullptr, 0, index++));
  }

  static std::string Label(const std::string& path, bool inTemplate) {
    return inTemplate ? "template " + path : path;
  }
  // Sets the place for the messages that follow. The component and field of the node read before
  // are dropped, or they would show up in a message about this one.
  void AtNode(std::string label) {
    nodeLabel_ = std::move(label);
    component_ = {};
    field_.clear();
  }

  // Until it has a name, a node is called by its place.
  [[noreturn]] void RefuseUnnamed(const Node* parent, const std::string& parentPath, bool inTemplate,
                                  std::size_t index, std::string_view what) {
    // Builds labels such as "nodes[2]", "templates[0]" or "Lobby/children[1]", with places counted
    // from 0.
    if (parent)
      AtNode(Label(parentPath, inTemplate) + "/children[" + std::to_string(index) + "]");
    else
      AtNode((inTemplate ? "templates[" : "nodes[") + std::to_string(index) + "]");
    Refuse(what);
  }

  Node& ReadNode(JsonValue j, Node* parent, const std::string& parentPath, bool inTemplate, Node* templateRoot,
                 int depth, std::size_t index) {
    if (!j.IsObject()) RefuseUnnamed(parent, parentPath, inTemplate, index, "expected a node object, found " + j.Describe());
    // Roots have depth 0, so a tree of 100 levels (depths 0 to 99) is accepted and the next level
    // is refused.
    if (depth >= kMaxNodeDepth)
      RefuseUnnamed(parent, parentPath, inTemplate, index, "nodes nested deeper than " + std::to_string(kMaxNodeDepth));
    enum { kName, kTag, kActive, kPosition, kRotation, kScale, kComponents, kChildren };
    static constexpr std::array<std::string_view, 8> kKeys = {"name",     "tag",   "active",     "position",
                                                              "rotation", "scale", "components", "children"};
    const auto members = Sort(j, kKeys);
    const JsonValue name = members.values[kName];
    if (!name.Valid()) RefuseUnnamed(parent, parentPath, inTemplate, index, "a node needs a \"name\"");
    // GetString may be called on a text only, as other kinds keep something else in the same
    // storage; any other kind gets an empty view here.
    const std::string_view nodeName = name.IsString() ? name.GetString() : std::string_view();
    // '/' separates names in a path and '#' starts the component type in a reference, so a name
    // holding either could not be referred to. "." already means the root of a template in
    // ResolveNode.
    if (!name.IsString() || nodeName.empty() || nodeName == "." || nodeName == ".." ||
        nodeName.find_first_of("/#") != std::string_view::npos)
      RefuseUnnamed(parent, parentPath, inTemplate, index,
                    "name: expected a name that is not empty, \".\" or \"..\" and has no '/' or '#', found " +
                        (name.IsString() ? Quoted(nodeName) : name.Describe()));

    // From here on the node is in the world, and a later refusal does not take it out again.
    // CheckScene therefore tries the build in a world of its own first.
    Node& node = inTemplate ? world_.CreateTemplate(std::string(nodeName), parent)
                            : world_.CreateNode(std::string(nodeName), parent);
    std::string ownPath = parent ? parentPath + "/" : std::string();
    ownPath += nodeName;
    // For a scene node this is switched to the index's copy, because ownPath is moved into the
    // index; for a template node it stays on the local text. Both last until the children have
    // been read.
    const std::string* path = &ownPath;
    if (!inTemplate) {
      path = &scene_.Add(std::move(ownPath), node);
    } else if (!parent) {
      // The root is found by name in templates_ and as "." by ResolveNode, so it gets no entry in
      // templateParts_. Its descendants receive this pointer as the key of their own index.
      templateRoot = &node;
      templates_.Add(std::string(nodeName), node);
    } else {
      // The root's name and the slash are cut off: "Car/Body/Wheel" in template "Car" loses 4
      // characters and is kept as "Body/Wheel".
      templateParts_[templateRoot].Add(ownPath.substr(templateRoot->Name().size() + 1), node);
    }
    // ReadReference and ReadActions copy these two into each pending reference. Reading a child
    // overwrites them, which is why the components of a node are read before its children.
    node_ = &node;
    templateRoot_ = templateRoot;
    AtNode(Label(*path, inTemplate));
    // Held back until the label is set, so the message carries the node's path instead of its
    // place in the list.
    RefuseStrayKeys(members, kKeys);

    if (const JsonValue tag = members.values[kTag]; tag.Valid()) {
      FieldScope scope(field_, "tag");
      if (!tag.IsString()) WrongType("a text", tag);
      node.SetTag(std::string(tag.GetString()));
    }
    if (const JsonValue active = members.values[kActive]; active.Valid()) {
      FieldScope scope(field_, "active");
      if (!active.IsBool()) WrongType("true or false", active);
      node.SetActive(active.GetBool());
    }
    if (const JsonValue position = members.values[kPosition]; position.Valid()) {
      FieldScope scope(field_, "position");
      node.SetLocalPosition(ReadVec3(position, "a list of 3 numbers"));
    }
    if (const JsonValue rotation = members.values[kRotation]; rotation.Valid()) {
      FieldScope scope(field_, "rotation");
      node.SetLocalRotation(EulerToQuat(ReadVec3(rotation, "a list of 3 angles in degrees")));
    }
    if (const JsonValue scale = members.values[kScale]; scale.Valid()) {
      FieldScope scope(field_, "scale");
      node.SetLocalScale(ReadVec3(scale, "a list of 3 numbers"));
    }
    // An absent list means no components; an empty one does the same.
    if (const JsonValue components = members.values[kComponents]; components.Valid()) {
      if (!components.IsArray()) {
        FieldScope scope(field_, "components");
        WrongType("a list of components", components);
      }
      std::size_t i = 0;
      for (const JsonValue component : components) ReadComponent(component, node, i++);
    }
    if (const JsonValue children = members.values[kChildren]; children.Valid()) {
      // ReadComponent leaves its component name and field path behind, so both are replaced before
      // anything about the children is reported.
      component_ = {};
      field_ = {{"children", 0, false}};
      if (!children.IsArray()) WrongType("a list of nodes", children);
      std::size_t i = 0;
      // Passes this node's path on, so each level adds only its own name, and the template root
      // stays the same for the whole subtree.
      for (const JsonValue child : children) ReadNode(child, &node, *path, inTemplate, templateRoot, depth + 1, i++);
    }
    return node;
  }

  // --- components ---
  void ReadComponent(JsonValue j, Node& node, std::size_t index) {
    component_ = {};
    // Until its type is known, a component is called by its place, as in "Lobby: components[1]".
    field_ = {{"components", 0, false}, {{}, index, true}};
    if (!j.IsObject()) WrongType("a component object {\"type\", \"enabled\", \"fields\"}", j);
    static constexpr std::array<std::string_view, 3> kKeys = {"type", "enabled", "fields"};
    const auto members = Sort(j, kKeys);
    RefuseStrayKeys(members, kKeys);
    const JsonValue typeName = members.values[0];
    if (!typeName.Valid()) Refuse("a component needs a \"type\"");
    if (!typeName.IsString()) WrongType("a component type name", typeName);
    const ComponentType* type = registry_.Find(typeName.GetString());
    // From here messages name the component by type, as in "Lobby: UiRect.anchorMin". The name is
    // set before the type is tested, so an unknown type appears in its own refusal.
    field_.clear();
    component_ = typeName.GetString();
    if (!type) Refuse("unknown component type");
    // Tested before AddComponent: a type can be registered and still have no way to be created
    // from a file.
    if (!type->create) Refuse("this component cannot be made from a scene file");

    Component& component = node.AddComponent(*type);
    // Remembered in the order of the file for RunChecks, which runs over these and not over the
    // asset nodes.
    built_.push_back(&component);
    if (const JsonValue enabled = members.values[1]; enabled.Valid()) {
      FieldScope scope(field_, "enabled");
      if (!enabled.IsBool()) WrongType("true or false", enabled);
      component.SetEnabled(enabled.GetBool());
    }
    const JsonValue fields = members.values[2];
    // Fields that the file leaves out keep the values the new component started with.
    if (!fields.Valid()) return;
    if (!fields.IsObject()) {
      FieldScope scope(field_, "fields");
      WrongType("an object of field values", fields);
    }
    // Needed because FindField would find a repeated name again, and the later value would
    // silently replace the earlier one.
    FieldsSeen seen(type->fields);
    std::size_t hint = 0;
    for (const JsonValue value : fields) {
      FieldScope scope(field_, value.Key());
      const FieldInfo* field = FindField(type->fields, value.Key(), hint);
      if (!field) Refuse("unknown field (fields: " + Names(type->fields) + ")");
      if (!seen.First(*field)) Refuse("given twice");
      // `access` gives the address of the field inside this component, and the field's type tells
      // ReadValue what stands there.
      ReadValue(*field->type, field->access(&component), value);
    }
  }

  // --- values ---
  void ReadValue(const ValueType& type, void* value, JsonValue j) {
    switch (type.kind) {
      case ValueKind::Bool:
        if (!j.IsBool()) WrongType(Expected(type), j);
        *static_cast<bool*>(value) = j.GetBool();
        return;
      case ValueKind::Int: *static_cast<int*>(value) = ReadInt(j); return;
      case ValueKind::Float: *static_cast<float*>(value) = ReadFloat(j); return;
      case ValueKind::String:
        if (!j.IsString()) WrongType(Expected(type), j);
        static_cast<std::string*>(value)->assign(j.GetString());
        return;
      case ValueKind::Vec2: {
        float v[2];
        ReadNumbers(j, v, Expected(type));
        *static_cast<glm::vec2*>(value) = glm::vec2(v[0], v[1]);
        return;
      }
      case ValueKind::Vec3: *static_cast<glm::vec3*>(value) = ReadVec3(j, Expected(type)); return;
      case ValueKind::Colour: {
        float v[4];
        ReadNumbers(j, v, Expected(type));
        *static_cast<glm::vec4*>(value) = glm::vec4(v[0], v[1], v[2], v[3]);
        return;
      }
      case ValueKind::Quat: *static_cast<glm::quat*>(value) = EulerToQuat(ReadVec3(j, Expected(type))); return;
      case ValueKind::Curve: *static_cast<Curve*>(value) = ReadCurve(j); return;
      case ValueKind::Enum: {
        if (!j.IsString()) WrongType(Expected(type), j);
        // Names must match exactly. The position of the match is handed to setEnum, so the order
        // of enumNames matters.
        for (std::size_t i = 0; i < type.enumNames.size(); ++i)
          if (type.enumNames[i] == j.GetString()) {
            type.setEnum(value, static_cast<int>(i));
            return;
          }
        Refuse("expected " + type.name + ", found " + Quoted(j.GetString()));
      }
      case ValueKind::List: {
        if (!j.IsArray()) WrongType(Expected(type), j);
        // Sized once, so that the places of pending references inside stay put.
        type.resize(value, j.Size());
        std::size_t i = 0;
        for (const JsonValue element : j) {
          FieldScope scope(field_, i);
          ReadValue(*type.element, type.at(value, i++), element);
        }
        return;
      }
      case ValueKind::Record:
        if (!j.IsObject()) WrongType(Expected(type), j);
      {
        // The same walk as over a component's fields, but the flags belong to this one record, so
        // two records of a list may each give the same field.
        FieldsSeen seen(type.fields);
        std::size_t hint = 0;
        for (const JsonValue item : j) {
          FieldScope scope(field_, item.Key());
          const FieldInfo* field = FindField(type.fields, item.Key(), hint);
          if (!field) Refuse("unknown field of " + type.name + " (fields: " + Names(type.fields) + ")");
          if (!seen.First(*field)) Refuse("given twice");
          ReadValue(*field->type, field->access(value), item);
        }
        return;
      }
      case ValueKind::NodeRef:
      case ValueKind::ComponentRef:
      case ValueKind::TemplateRef: ReadReference(type, value, j); return;
      case ValueKind::Actions: ReadActions(*static_cast<ActionList*>(value), j); return;
    }
  }

  // Any number with no fraction that an int holds: 4, 4.0 and 4e0 alike.
  int ReadInt(JsonValue j) const {
    if (!j.IsNumber()) WrongType("a whole number", j);
    if (j.IsInteger()) {
      const std::int64_t n = j.GetInteger();
      // 5000000000 is an Integer in the document but does not fit a 32-bit int and is refused
      // here, not cut short.
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        Refuse("whole number out of range, found " + j.Describe());
      return static_cast<int>(n);
    }
    const double d = j.GetNumber();
    // 4.0 equals its floor and goes on, 4.5 does not. The range is tested before the cast, because
    // casting a double that an int cannot hold is undefined.
    if (d != std::floor(d)) WrongType("a whole number", j);
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
      Refuse("whole number out of range, found " + j.Describe());
    return static_cast<int>(d);
  }

  float ReadFloat(JsonValue j) const {
    if (!j.IsNumber()) WrongType("a number", j);
    // Integers are widened to double first, so 3 and 3.0 read alike. 1e39 is refused, being above
    // the float maximum of about 3.4e38.
    const double d = j.GetNumber();
    // Checked before the conversion, which is undefined for values a float cannot hold.
    if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
      Refuse("number out of range, found " + j.Describe());
    return static_cast<float>(d);
  }

  template <std::size_t N>
  void ReadNumbers(JsonValue j, float (&out)[N], std::string_view expected) {
    // N comes from the size of the array passed in, and the list must have exactly that many
    // elements. A wrong length is reported with the same text as a wrong type; a wrong element is
    // reported with its index, as in "position[1]".
    if (!j.IsArray() || j.Size() != N) WrongType(expected, j);
    std::size_t i = 0;
    for (const JsonValue number : j) {
      FieldScope scope(field_, i);
      out[i++] = ReadFloat(number);
    }
  }

  glm::vec3 ReadVec3(JsonValue j, std::string_view expected) {
    float v[3];
    ReadNumbers(j, v, expected);
    return {v[0], v[1], v[2]};
  }

  Curve ReadCurve(JsonValue j) {
    if (!j.IsArray()) WrongType("a list of keys {\"time\", \"value\", \"in\", \"out\"}", j);
    // Keys start with CurveKey's defaults, so a tangent that the file leaves out keeps its
    // default; "time" and "value" must be given.
    std::vector<CurveKey> keys(j.Size());
    std::size_t i = 0;
    for (const JsonValue key : j) {
      FieldScope scope(field_, i);
      CurveKey& k = keys[i++];
      if (!key.IsObject()) WrongType("a key {\"time\", \"value\", \"in\", \"out\"}", key);
      static constexpr std::array<std::string_view, 4> kKeys = {"time", "value", "in", "out"};
      const auto members = Sort(key, kKeys);
      RefuseStrayKeys(members, kKeys);
      if (!members.values[0].Valid() || !members.values[1].Valid()) Refuse("a key needs a \"time\" and a \"value\"");
      // In the order of kKeys, so that one loop can pair each name with its field; change the two
      // together.
      float* slots[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
      for (std::size_t m = 0; m < kKeys.size(); ++m) {
        if (!members.values[m].Valid()) continue;
        FieldScope part(field_, kKeys[m]);
        *slots[m] = ReadFloat(members.values[m]);
      }
    }
    return Curve(std::move(keys));
  }

  // --- references ---
  // "node/path#Type" into its two parts; refuses a type the registry does not know.
  std::pair<std::string, const ComponentType*> SplitComponentPath(std::string_view text, std::string_view expected) {
    const std::size_t hash = text.find('#');
    // "Desk/Lamp#Button" is cut into "Desk/Lamp" and Button, while "#Button", "Desk/Lamp#" and a
    // text without '#' are refused. The node part is thus never empty, and ResolveNode may read
    // its first character.
    if (hash == std::string_view::npos || hash == 0 || hash + 1 == text.size())
      Refuse("expected " + std::string(expected) + ", found " + Quoted(text));
    const std::string_view typeName = text.substr(hash + 1);
    const ComponentType* named = registry_.Find(typeName);
    if (!named) Refuse("unknown component type " + Quoted(typeName) + " in " + Quoted(text));
    return {std::string(text.substr(0, hash)), named};
  }

  void ReadReference(const ValueType& type, void* value, JsonValue j) {
    if (j.IsNull()) return;  // the field keeps its "none"
    if (!j.IsString()) WrongType(Expected(type), j);
    const std::string_view text = j.GetString();
    // ResolveNode looks at the first character of the path, so an empty one must not get into the
    // pending list.
    if (text.empty()) Refuse("expected " + Expected(type) + ", found an empty text");
    // Begins as a node reference with the whole text as its path; the two branches below change
    // the slot for the other kinds, and a component reference also gets its path cut at the '#'.
    PendingReference ref{PendingReference::Slot::Node, value, &type, nullptr, std::string(text), templateRoot_,
                         node_, component_, FieldText()};
    if (type.kind == ValueKind::TemplateRef) {
      ref.slot = PendingReference::Slot::Template;
    } else if (type.kind == ValueKind::ComponentRef) {
      ref.slot = PendingReference::Slot::Component;
      std::tie(ref.path, ref.named) = SplitComponentPath(text, Expected(type));
    }
    pending_.push_back(std::move(ref));
  }

  void ReadActions(ActionList& list, JsonValue j) {
    if (!j.IsArray()) WrongType("a list of actions {\"target\", \"operation\", \"argument\"}", j);
    // The pending references point at these actions, so the list gets its final size first and
    // must keep it until ResolveReferences has run.
    list.Entries().resize(j.Size());
    std::size_t i = 0;
    for (const JsonValue entry : j) {
      FieldScope scope(field_, i);
      Action& action = list.Entries()[i++];
      if (!entry.IsObject()) WrongType("an action {\"target\", \"operation\", \"argument\"}", entry);
      static constexpr std::array<std::string_view, 3> kKeys = {"target", "operation", "argument"};
      const auto members = Sort(entry, kKeys);
      RefuseStrayKeys(members, kKeys);
      const JsonValue target = members.values[0];
      const JsonValue operation = members.values[1];
      if (!target.Valid() || !operation.Valid()) Refuse("an action needs a \"target\" and an \"operation\"");

      // Carries no ValueType, so ResolveComponent skips the test against a field's type: an action
      // may target whatever component type has the operation. The field text is filled in below,
      // while "target" is part of the path.
      PendingReference targetRef{PendingReference::Slot::ActionTarget, &action, nullptr, nullptr, {}, templateRoot_,
                                 node_, component_, {}};
      {
        FieldScope part(field_, "target");
        if (!target.IsString()) WrongType("\"node/path#Type\"", target);
        std::tie(targetRef.path, targetRef.named) = SplitComponentPath(target.GetString(), "\"node/path#Type\"");
        targetRef.field = FieldText();
      }
      {
        FieldScope part(field_, "operation");
        if (!operation.IsString()) WrongType("an operation name", operation);
        // Looked up on the type named after the '#', which needs only the registry. Whether the
        // node really has such a component is found out when the reference is resolved.
        action.operation = targetRef.named->FindOperation(operation.GetString());
        if (!action.operation)
          Refuse(targetRef.named->name + " has no operation " + Quoted(operation.GetString()) +
                 " (operations: " + Names(targetRef.named->operations) + ")");
      }
      // Moved from here, so the lines below reach the operation through `action`.
      pending_.push_back(std::move(targetRef));

      const JsonValue argument = members.values[2];
      const ValueType* argType = action.operation->argument;
      const std::string opName = Quoted(action.operation->name);
      if (!argType) {
        // An explicit null counts as given and is refused too.
        if (argument.Valid()) Refuse(opName + " takes no argument");
        continue;
      }
      FieldScope part(field_, "argument");
      if (!argument.Valid() || argument.IsNull()) Refuse(opName + " needs an argument: " + ExpectedArgument(*argType));
      // Numbers and texts are stored in the action at once; what is left after these three cases
      // is a reference and has to wait.
      if (argType->kind == ValueKind::Int) {
        action.argument = ReadInt(argument);
        continue;
      }
      if (argType->kind == ValueKind::Float) {
        action.argument = ReadFloat(argument);
        continue;
      }
      if (argType->kind == ValueKind::String) {
        if (!argument.IsString()) WrongType(ExpectedArgument(*argType), argument);
        action.argument = std::string(argument.GetString());
        continue;
      }
      if (!argument.IsString() || argument.GetString().empty()) WrongType(ExpectedArgument(*argType), argument);
      PendingReference ref{PendingReference::Slot::ActionArgument, &action, argType, nullptr,
                           std::string(argument.GetString()), templateRoot_, node_, component_, FieldText()};
      // A component argument is split into node and type, whereas a node argument keeps the whole
      // text as its path.
      if (argType->kind == ValueKind::ComponentRef)
        std::tie(ref.path, ref.named) = SplitComponentPath(argument.GetString(), ExpectedArgument(*argType));
      pending_.push_back(std::move(ref));
    }
  }

  // A leading "/" names a scene node from inside a template; other template paths start at the
  // template's root, "." being the root itself.
  Node& ResolveNode(const PendingReference& ref) const {
    std::string_view path = ref.path;
    Node* root = ref.templateRoot;
    // Inside template "Car", "Body/Wheel" is looked for below the template's root and
    // "/Lobby/Desk" in the scene. For a reference read in the scene the root is null already, so
    // there the leading slash changes nothing.
    if (path.front() == '/') {
      path.remove_prefix(1);
      root = nullptr;
    }
    if (root && path == ".") return *root;
    std::string why;
    Node* node = nullptr;
    if (root) {
      const auto parts = templateParts_.find(root);
      if (parts != templateParts_.end()) node = parts->second.Find(path, "node", why);
      // A template made of its root alone has no entry in templateParts_, so Find was not called
      // and the reason is still empty.
      if (!node && why.empty()) why = "no node " + Quoted(path);
      if (!node) why += " in template " + Quoted(root->Name());
    } else {
      node = scene_.Find(path, "node", why);
    }
    if (!node) throw Refusal{WhereRead(ref) + ": " + why};
    return *node;
  }

  Component& ResolveComponent(const PendingReference& ref, const Node& node) const {
    // Takes the first component on the node that matches the type, so a second one of the same
    // type cannot be named by a reference.
    Component* component = FindComponent(node, *ref.named);
    if (!component) throw Refusal{WhereRead(ref) + ": " + Quoted(ref.path) + " has no " + ref.named->name};
    // The type written after the '#' and the type the field holds may differ. castTo tells whether
    // this component suits the field; without the test, setRef would store something of the wrong
    // type.
    if (ref.type && !ref.type->castTo(component))
      throw Refusal{WhereRead(ref) + ": " + Quoted(ref.path + "#" + ref.named->name) + " is not a " + ref.type->targetName};
    return *component;
  }

  void ResolveReferences() const {
    // Goes in the order of the file and stops at the first reference that fails. The method can be
    // const because it writes through the stored addresses, not into the builder.
    for (const PendingReference& ref : pending_) {
      switch (ref.slot) {
        case PendingReference::Slot::Template: {
          std::string why;
          Node* node = templates_.Find(ref.path, "template", why);
          if (!node) throw Refusal{WhereRead(ref) + ": " + why};
          static_cast<TemplateRef*>(ref.target)->node = node;
          break;
        }
        case PendingReference::Slot::Node: *static_cast<Node**>(ref.target) = &ResolveNode(ref); break;
        case PendingReference::Slot::Component:
          // The exact pointer type of the field is known to its ValueType only, so the store is
          // left to setRef.
          ref.type->setRef(ref.target, &ResolveComponent(ref, ResolveNode(ref)));
          break;
        case PendingReference::Slot::ActionTarget:
          static_cast<Action*>(ref.target)->target = &ResolveComponent(ref, ResolveNode(ref));
          break;
        case PendingReference::Slot::ActionArgument: {
          Action& action = *static_cast<Action*>(ref.target);
          Node& node = ResolveNode(ref);
          if (ref.type->kind == ValueKind::NodeRef)
            action.argument = &node;
          else
            action.argument = &ResolveComponent(ref, node);
          break;
        }
      }
    }
  }

  void RunChecks() const {
    for (const Component* component : built_) {
      const ComponentType& type = component->Type();
      // Checks are optional. Disabled components are checked as well.
      if (!type.check) continue;
      const std::string problem = type.check(*component);
      // A check's text starts with the field's name, so the dot completes the place:
      // "worldUnitSize: must be above 0" becomes "UiCanvas.worldUnitSize: must be above 0".
      if (!problem.empty()) throw Refusal{Where(file_, NodeLabel(component->GetNode()), type.name, "") + "." + problem};
    }
  }

  World& world_;
  const ComponentRegistry& registry_;
  std::string_view file_;

  // Full paths of the asset nodes and of the scene's own nodes.
  NodeIndex scene_;
  NodeIndex templates_;                                       // by name
  std::unordered_map<const Node*, NodeIndex> templateParts_;  // by path below the template's root
  // Filled while nodes are read; the addresses inside point into components of the world being
  // built.
  std::vector<PendingReference> pending_;
  std::vector<Component*> built_;

  // Where the reader is, for messages.
  Node* node_ = nullptr;
  Node* templateRoot_ = nullptr;
  std::string nodeLabel_;
  // A view into the document's text buffer, empty while no component is being read.
  std::string_view component_;
  std::vector<PathPart> field_;
};

// "line 3, column 14" of a byte offset.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Component* FindComponent(const Node& node, const ComponentType& type) {
  for (const auto& component : node.Components())
    if (type.cast(component.get())) return component.get();
  return nullptr;
}

// An empty result means the text was parsed. `text` must be the one the document was made from, or
// the line and column point nowhere useful.
std::string ParseError(std::string_view text, const JsonDocument& doc, std::string_view fileName) {
  if (doc.Root().Valid()) return "";
  return std::string(fileName) + ": " + LineAndColumn(text, doc.ErrorOffset()) + ": " + doc.Error();
}

// Returns the first refusal, or an empty text when the scene can be built. The document must have
// been parsed without error, because Build reads the kind of its root at once; call ParseError
// first.
std::string CheckScene(const ComponentRegistry& registry, const JsonDocument& doc, std::string_view fileName,
                       const SharedAssets* assets) {
  // The whole scene is built and checked in a world of its own, so that a refusal, which may come
  // at the last component, leaves the real world as it was; the assets it refers to are built
  // there again from their document.
  try {
    World trial;
    // Its roots point into `trial`, so both end together when the function returns.
    LoadedScene trialAssets;
    // Uses the assets' own file name, so that a refusal in their document names that file and not
    // the scene.
    if (assets) trialAssets = SceneBuilder(trial, registry, assets->fileName).Build(assets->document->Root(), {});
    // The built scene is dropped; what counts is whether a Refusal was thrown.
    SceneBuilder(trial, registry, fileName).Build(doc.Root(), trialAssets.roots);
  } catch (const Refusal& refusal) {
    return refusal.message;
  }
  return "";
}

// Builds straight into the given world. A refusal halfway leaves the nodes made so far there and
// result.scene empty, so run CheckScene with the same registry and matching assets beforehand. The
// document must have been parsed without error.
SceneLoadResult BuildScene(World& world, const ComponentRegistry& registry, const JsonDocument& doc,
                           std::string_view fileName, std::span<Node* const> assetRoots) {
  SceneLoadResult result;
  try {
    result.scene = SceneBuilder(world, registry, fileName).Build(doc.Root(), assetRoots);
  } catch (const Refusal& refusal) {
    result.error = refusal.message;
  }
  return result;
}

namespace {

// Without assets the span is empty; otherwise it views the vector inside `assets`, which must stay
// unchanged while the span is used.
std::span<Node* const> RootsOf(const SharedAssets* assets) {
  return assets ? std::span<Node* const>(assets->scene.roots) : std::span<Node* const>();
}

}  // namespace

SceneLoadResult LoadScene(World& world, const ComponentRegistry& registry, std::string_view text,
                          std::string_view fileName, const SharedAssets* assets) {
  // Only needed during the load: names, tags and text fields are copied into strings of their own
  // while building.
  const JsonDocument doc(text);
  if (std::string problem = ParseError(text, doc, fileName); !problem.empty()) return {std::move(problem), {}};
  // Must come before BuildScene, which has no way to undo a half-built scene.
  if (std::string problem = CheckScene(registry, doc, fileName, assets); !problem.empty()) return {std::move(problem), {}};
  return BuildScene(world, registry, doc, fileName, RootsOf(assets));
}

SceneLoadResult LoadSceneFile(World& world, const ComponentRegistry& registry, const std::filesystem::path& file,
                              const SharedAssets* assets) {
  std::string text, error;
  // The path stands in front of read errors just as it does in front of parse errors and refusals.
  if (!ReadTextFile(file, text, error)) return {file.string() + ": " + error, {}};
  return LoadScene(world, registry, text, file.string(), assets);
}

std::string LoadSharedAssets(World& world, const ComponentRegistry& registry, const std::filesystem::path& file,
                             SharedAssets& assets) {
  std::string text, error;
  const std::string fileName = file.string();
  if (!ReadTextFile(file, text, error)) return fileName + ": " + error;
  // Shared and kept with the assets, because CheckScene builds them again from it for each scene
  // that uses them. The document has its own copy of the texts, so `text` may go.
  auto document = std::make_shared<const JsonDocument>(text);
  if (std::string problem = ParseError(text, *document, fileName); !problem.empty()) return problem;
  if (std::string problem = CheckScene(registry, *document, fileName); !problem.empty()) return problem;
  SceneLoadResult built = BuildScene(world, registry, *document, fileName);
  if (!built.error.empty()) return built.error;
  // Assigned only after everything has succeeded, so a failed load leaves the caller's `assets` as
  // they were.
  assets = SharedAssets{fileName, std::move(document), std::move(built.scene)};
  return "";
}

// Spawns the roots in the order of the file; templates are left out.
void SpawnScene(World& world, const LoadedScene& scene) {
  for (Node* root : scene.roots) world.Spawn(*root);
}

}  // namespace airport
