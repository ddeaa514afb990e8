/*
 * Builds the JSON text of a test scene with a chosen number of alike gates. The helpers in detail
 * write the room side of gate 1 by joining strings, skins inside level pairs inside the gate;
 * GateScene then parses that text, joins the plane fragment into it and makes one renumbered copy
 * per gate. Components point at each other by path, such as
 * "Airport/Gate1/Upgrade/Level1/Lounge#SkinManager", so a node renamed or moved in one helper
 * needs the same change wherever its path is spelled.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "tests/upgrades/SceneFragment.h"

namespace airport::testing {

namespace detail {
// The three skin pairs of the gate's upgrade, each path followed by `suffix`, as a list's entries.
inline std::string Levels(const std::string& suffix) {
  // The entries come without brackets, so the caller sets them inside its own [ ]. With
  // "#RoomSkinManager" the first one reads "Airport/Gate1/Upgrade/Level0#RoomSkinManager".
  return "\"Airport/Gate1/Upgrade/Level0" + suffix + "\", \"Airport/Gate1/Upgrade/Level1" + suffix +
         "\", \"Airport/Gate1/Upgrade/Level2" + suffix + "\"";
}

inline std::string RoomSkin(const std::string& level, const std::string& key, bool active) {
  // The path must match the place where RoomPair nests this node, because the skin finds its own
  // clip player and its Floor child through it.
  const std::string path = "Airport/Gate1/Upgrade/" + level + "/" + key;
  return R"({"name": ")" + key + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [
      {"type": "ClipPlayer"},
      {"type": "SkinManager", "fields": {"m_Room": "Airport/Gate1#Room", "SkinKey": ")" +
         key + R"(",
        "openAnim": ")" +
         path + R"(#ClipPlayer", "CleanableList": [")" + path + R"(/Floor#Cleanable"],
        "m_SkinSourceData": {"CashAwardAmount": 1, "CashDataList": [
          {"CashValueForEachCashList": [5]}, {"CashValueForEachCashList": [5]},
          {"CashValueForEachCashList": [5]}, {"CashValueForEachCashList": [5]}]}}}],
    "children": [{"name": "Floor", "components": [{"type": "Cleanable"}]}]})";
}

// A level's skin pair with its skins as children; level 0 offers its one skin as both.
inline std::string RoomPair(int level, const std::string& a, const std::string& b) {
  const std::string name = "Level" + std::to_string(level), skins = "Airport/Gate1/Upgrade/" + name + "/";
  // At level 0 skin A starts active; at the higher levels both skins start inactive, though
  // currentSkin names A at every level.
  std::string list = "\"" + skins + a + "#SkinManager\"", children = RoomSkin(name, a, level == 0);
  // When both choices are the same skin it is written once, so the pair has no two children of one
  // name and no double entry in SkinManagerList.
  if (b != a) {
    list += ", \"" + skins + b + "#SkinManager\"";
    children += "," + RoomSkin(name, b, false);
  }
  return R"({"name": ")" + name + R"(", "components": [{"type": "RoomSkinManager", "fields": {
      "m_Room": "Airport/Gate1#Room", "LevelKey": ")" +
         name + R"(",
      "skinChoice_A": ")" +
         skins + a + R"(#SkinManager", "skinChoice_B": ")" + skins + b + R"(#SkinManager",
      "SkinManagerList": [)" +
         list + R"(], "currentSkin": ")" + skins + a + R"(#SkinManager"}}],
    "children": [)" +
         children + "]}";
}

inline std::string Panel() {
  std::string parts;
  for (const char* part : {"A", "B", "TakeA", "TakeB"})
    parts += R"({"name": ")" + std::string(part) + R"(", "components": [{"type": "Button"}]},)";
  for (const char* part : {"StarsA", "CashA", "StarsB", "CashB", "Level"})
    parts += R"({"name": ")" + std::string(part) + R"(", "components": [{"type": "TextLabel"}]},)";
  // This last piece ends without a comma: the loops above leave one after each part, and JSON
  // allows none before the closing bracket.
  parts += R"({"name": "Left", "components": [{"type": "Image"}]}, {"name": "Right", "components": [{"type": "Image"}]},
    {"name": "Body", "active": false})";
  const std::string p = "Airport/Gate1/Panel/";
  return R"({"name": "Panel", "components": [
    {"type": "RoomUIManager", "fields": {"m_Room": "Airport/Gate1#Room", "UIPanel": ")" +
         p + R"(Body",
      "ChoiceA_Button": ")" +
         p + R"(A#Button", "ChoiceB_Button": ")" + p + R"(B#Button",
      "ChoiceAGet_Button": ")" +
         p + R"(TakeA#Button", "ChoiceBGet_Button": ")" + p + R"(TakeB#Button",
      "StarAwardChoiceA_Text": ")" +
         p + R"(StarsA#TextLabel", "CashAwardChoiceA_Text": ")" + p + R"(CashA#TextLabel",
      "StarAwardChoiceB_Text": ")" +
         p + R"(StarsB#TextLabel", "CashAwardChoiceB_Text": ")" + p + R"(CashB#TextLabel",
      "levelRoom_Text": ")" +
         p + R"(Level#TextLabel", "LeftImage": ")" + p + R"(Left#Image",
      "RightImage": ")" +
         p + R"(Right#Image", "RoomSkinManagerList": [)" + Levels("#RoomSkinManager") + R"(]}}],
    "children": [)" +
         parts + "]}";
}

// Gate 1's room side as the plane fragment expects it: the room; the upgrade's three levels with the
// skins Base; Lounge, Garden; Sunset, Royal; a choice panel.
inline std::string RoomSideScene() {
  // m_Plane and planePathManager name nodes that this text does not create, so it is complete only
  // once the plane fragment has been joined in.
  return R"({"nodes": [{"name": "Airport", "children": [{"name": "Gate1",
    "components": [
      {"type": "Room", "fields": {"RoomNumber": 1, "RoomKey": "Gate1", "RoomArea": "Left", "roomCapacity": 4,
        "_currentSkin": "Airport/Gate1/Upgrade/Level0/Base#SkinManager", "cashAreaTf": "Airport/Gate1/Cash",
        "ReachTransform": "Airport/Gate1/Reach", "m_RoomUpgradeManager": "Airport/Gate1/Upgrade#RoomUpgradeManager",
        "m_RoomXPManager": "Airport/Gate1/Upgrade#RoomXPManager", "m_Plane": "Airport/Gate1/Plane#Plane",
        "planePathManager": "Airport/Gate1/PlanePaths#PlanePathManager"}}],
    "children": [
      {"name": "Cash"}, {"name": "Reach", "position": [-21, 0, 21.5]},
      {"name": "Upgrade", "components": [
        {"type": "RoomUpgradeManager", "fields": {"m_Room": "Airport/Gate1#Room", "_maxLevel": 2,
          "RoomSkinManagerList": [)" +
         Levels("#RoomSkinManager") + R"(]}},
        {"type": "RoomXPManager", "fields": {"m_RoomUIManager": "Airport/Gate1/Panel#RoomUIManager"}}],
        "children": [)" +
         RoomPair(0, "Base", "Base") + "," + RoomPair(1, "Lounge", "Garden") + "," + RoomPair(2, "Sunset", "Royal") +
         "]}," + Panel() + "]}]}]}";
}
}  // namespace detail

// A scene of `gates` copies of gate 1 with the plane fragment joined in, each named for its own
// number (names, keys and paths) and 400 m from the one before.
inline std::string GateScene(const nlohmann::json& planeFragment, int gates) {
  nlohmann::json gateOne = nlohmann::json::parse(detail::RoomSideScene());
  JoinNodes(gateOne["nodes"], planeFragment["nodes"]);
  // Only the first child of Airport is kept, so gate 1 must stay first there. It goes back to text
  // so that one replacement reaches names, keys and paths alike.
  const std::string text = gateOne["nodes"][0]["children"][0].dump();
  nlohmann::json scene = nlohmann::json::parse(R"({"nodes": [{"name": "Airport", "children": []}]})");
  for (int n = 1; n <= gates; ++n) {
    std::string gate = text;
    const std::string designed = "Gate1", here = "Gate" + std::to_string(n);
    // The search goes on behind the inserted text. "Gate1" and "Gate12" both contain "Gate1", so
    // searching again from the same place would never end for gates 1 or 12.
    for (std::size_t at = gate.find(designed); at != std::string::npos; at = gate.find(designed, at + here.size()))
      gate.replace(at, designed.size(), here);
    nlohmann::json node = nlohmann::json::parse(gate);
    // This sets the gate's whole position: gate 1 stands at x = 0, gate 3 at x = 800. Child
    // positions move with it as long as they are relative to their parent.
    node["position"] = {400.0f * static_cast<float>(n - 1), 0.0f, 0.0f};
    scene["nodes"][0]["children"].push_back(std::move(node));
  }
  // With `gates` at 0 the loop does not run and the result is an Airport without children.
  return scene.dump();
}

}  // namespace airport::testing
