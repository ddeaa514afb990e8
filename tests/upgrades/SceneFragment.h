#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace airport::testing {

// A scene fragment joins a scene the way the fragments' README tells: a node of the fragment that
// has the name of a sibling in the scene is that node (its components are added to the node's,
// its children joined the same way); any other node is added where it stands. Templates are added.
inline void JoinNodes(nlohmann::json& into, const nlohmann::json& from) {
  for (const nlohmann::json& node : from) {
    auto same = std::find_if(into.begin(), into.end(), [&](const nlohmann::json& n) { return n["name"] == node["name"]; });
    if (same == into.end()) {
      into.push_back(node);
      continue;
    }
    for (const auto& [key, value] : node.items()) {
      if (key == "components") {
        for (const nlohmann::json& component : value) (*same)["components"].push_back(component);
      } else if (key == "children") {
        if (!same->contains("children")) (*same)["children"] = nlohmann::json::array();
        JoinNodes((*same)["children"], value);
      } else if (key != "name") {
        (*same)[key] = value;
      }
    }
  }
}

inline nlohmann::json ReadJson(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// The scene in `sceneFile` with the fragment in `fragmentFile` joined into it, as scene text.
inline std::string JoinedScene(const std::string& sceneFile, const std::string& fragmentFile) {
  nlohmann::json scene = ReadJson(sceneFile);
  const nlohmann::json fragment = ReadJson(fragmentFile);
  JoinNodes(scene["nodes"], fragment.value("nodes", nlohmann::json::array()));
  for (const nlohmann::json& t : fragment.value("templates", nlohmann::json::array())) scene["templates"].push_back(t);
  return scene.dump(2);
}

}  // namespace airport::testing
