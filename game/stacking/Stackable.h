#pragma once

#include <glm/vec3.hpp>

#include <string>

#include "platform/core/Component.h"

namespace airport {

// An item that stacks hold: cash, toilet paper, rubbish. Made from designed item templates.
class Stackable final : public Component {
public:
  static constexpr const char* kTypeName = "Stackable";
  static void Describe(TypeBuilder<Stackable>& t);

  // A flight that another component runs for this item (the cash collector's) ends when the item
  // is destroyed, so that it never touches a removed node.
  void TieFlight(RoutineHandle flight) { tiedFlight_ = flight; }

  // An item placed in the scene rests where it was put until a flight moves it.
  void OnCreate() override { LocalPos = GetNode().Position(); }
  void OnDestroyed() override { tiedFlight_.Stop(); }

  // --- designer data ---
  std::string StackableType;  // the kind, compared as exact text
  float Height = 0.0f;        // vertical size in scene units, for piling
  float Value = 0.0f;         // cash worth of a cash item

  // Where the item last came to rest (world position): written by the flights that place it on a
  // pile or a floor, read as the start of its pick-up flight.
  glm::vec3 LocalPos{0.0f};

private:
  static std::string CheckData(const Stackable& item);

  RoutineHandle tiedFlight_;
};

}  // namespace airport
