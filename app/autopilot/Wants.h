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
  // Goes to the nearest such place rather than to one of them at random, the near ones mostly.
  bool nearestOnly = false;
};

// The wants, the most pressing first: the autopilot goes after the first row that has a place
// drawing the player, and leaves a place for one of an earlier row as soon as one appears.
//   tutorial arrow   one of the tutorial's arrows shows over the place
//   desk         the player can work it, passengers wait in its queue, and it has a room to fill
//                (or can take a free, clean one)
//   dirty spot   the player can clean it and no hired cleaner does
//   stall without paper   an open WC room's stall asks for paper and the player carries some
//   paper supply the player has room for more and carries fewer items of its kind than open
//                stalls ask for
//   unlock spot  it is shown, still locked, and the player holds its remaining price (the nearest)
//   cash pile    it holds items that the player's cash grabber takes
//   loose cash   an item thrown at a gate that the player's grabber of loose items takes
//   car desk     the player can serve it, no guard does, and a car is in its queue (last: a car
//                waits at no cost, and the walk to the side road keeps the player from the gates)
std::span<const Want> Wants();

}  // namespace airport
