#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace airport::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The entries of a fragment's "nodes" list, as text to go into a children list.
inline std::string FragmentNodes(const std::string& fragment) {
  const std::size_t open = fragment.find('[');
  const std::size_t close = fragment.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return fragment.substr(open + 1, close - open - 1);
}

namespace detail {
inline std::string RoomSkin(const std::string& key, bool active) {
  const std::string path = "Airport/Gate1/Skins/" + key;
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

inline std::string RoomPair(const std::string& level, const std::string& a, const std::string& b) {
  const std::string skins = "Airport/Gate1/Skins/";
  std::string list = "\"" + skins + a + "#SkinManager\"";
  if (b != a) list += ", \"" + skins + b + "#SkinManager\"";
  return R"({"name": "Level)" + level + R"(", "components": [{"type": "RoomSkinManager", "fields": {
      "m_Room": "Airport/Gate1#Room", "LevelKey": "L)" +
         level + R"(",
      "skinChoice_A": ")" +
         skins + a + R"(#SkinManager", "skinChoice_B": ")" + skins + b + R"(#SkinManager",
      "SkinManagerList": [)" +
         list + R"(], "currentSkin": ")" + skins + a + R"(#SkinManager"}}]})";
}

inline std::string Panel() {
  std::string parts;
  for (const char* part : {"A", "B", "TakeA", "TakeB"})
    parts += R"({"name": ")" + std::string(part) + R"(", "components": [{"type": "Button"}]},)";
  for (const char* part : {"StarsA", "CashA", "StarsB", "CashB", "Level"})
    parts += R"({"name": ")" + std::string(part) + R"(", "components": [{"type": "TextLabel"}]},)";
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
         p + R"(Right#Image",
      "RoomSkinManagerList": ["Airport/Gate1/Skins/Level0#RoomSkinManager", "Airport/Gate1/Skins/Level1#RoomSkinManager"]}},
    {"type": "RoomXPManager", "fields": {"m_RoomUIManager": "Airport/Gate1/Panel#RoomUIManager"}}],
    "children": [)" +
         parts + "]}";
}
}  // namespace detail

// Gate `number` of four passengers a flight, built as the plane fragment expects gate 1 (its
// room, skins Basic, Gold and Teal, skin pairs, upgrade and panel) with the fragment's nodes among
// its children, the whole named for that gate and placed at `x`.
inline std::string GateNode(const std::string& fragment, int number, float x) {
  std::string gate = R"({"name": "Gate1", "position": [)" + std::to_string(x) + R"(, 0, 0],
    "components": [
      {"type": "Room", "fields": {"RoomNumber": 1, "RoomKey": "Gate1", "RoomArea": "Left", "roomCapacity": 4,
        "_currentSkin": "Airport/Gate1/Skins/Basic#SkinManager", "cashAreaTf": "Airport/Gate1/Cash",
        "ReachTransform": "Airport/Gate1/Reach", "m_RoomUpgradeManager": "Airport/Gate1#RoomUpgradeManager",
        "m_RoomXPManager": "Airport/Gate1/Panel#RoomXPManager", "m_Plane": "Airport/Gate1/Plane#Plane",
        "planePathManager": "Airport/Gate1/PlanePaths#PlanePathManager"}},
      {"type": "RoomUpgradeManager", "fields": {"m_Room": "Airport/Gate1#Room", "_maxLevel": 1,
        "RoomSkinManagerList": ["Airport/Gate1/Skins/Level0#RoomSkinManager", "Airport/Gate1/Skins/Level1#RoomSkinManager"]}}],
    "children": [
      {"name": "Cash"}, {"name": "Reach", "position": [-21, 0, 21.5]},
      {"name": "Skins", "children": [)" +
                     detail::RoomSkin("Basic", true) + "," + detail::RoomSkin("Gold", false) + "," +
                     detail::RoomSkin("Teal", false) + "," + detail::RoomPair("0", "Basic", "Basic") + "," +
                     detail::RoomPair("1", "Gold", "Teal") + "]}," + detail::Panel() + "," + FragmentNodes(fragment) +
                     "]}";
  // Every name, key and path of gate 1 is named for this gate.
  const std::string designed = "Gate1", here = "Gate" + std::to_string(number);
  for (std::size_t at = gate.find(designed); at != std::string::npos; at = gate.find(designed, at + here.size()))
    gate.replace(at, designed.size(), here);
  return gate;
}

// A scene of `gates` such gates, 400 m apart.
inline std::string GateScene(const std::string& fragment, int gates) {
  std::string scene = R"({"nodes": [{"name": "Airport", "children": [)";
  for (int n = 1; n <= gates; ++n) scene += (n > 1 ? "," : "") + GateNode(fragment, n, 400.0f * (n - 1));
  return scene + "]}]}";
}

}  // namespace airport::testing
