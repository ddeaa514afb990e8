#pragma once

#include <cstddef>
#include <span>

namespace airport {

class Collider;
struct Sight;

// One kind of place the autopilot wants to be at, as a row of the table below: how many such
// places it knows of, and whether one of them draws the player now (its zone, to stand in) or not
// (null). A new kind of goal is one more row.
struct Want {
  const char* name;
  std::size_t (*Count)(const Sight& sight);
  const Collider* (*Wanted)(const Sight& sight, std::size_t place);
  // How long the player stands in a place that still draws it before giving it up for a while
  // (a pile it cannot lift, a spot it does not clean); 0: as long as the place draws it.
  float patienceSeconds;
};

// The wants, the most pressing first: the autopilot goes after the first row that has a place
// drawing the player, and leaves a place for one of an earlier row as soon as one appears.
//   desk         the player can work it, passengers wait in its queue, and it has a room to fill
//                (or can take a free, clean one)
//   dirty spot   the player can clean it and no hired cleaner does
//   cash pile    it holds items that the player's cash grabber takes
std::span<const Want> Wants();

}  // namespace airport
