#pragma once

namespace airport {

// How the walkable area is built and how many agents walk on it. One agent size serves every
// walker: the floor is shrunk by `agentRadius` so that agents keep clear of walls and furniture.
struct NavSettings {
  float agentRadius = 0.35f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;   // the highest step an agent walks up
  float maxSlope = 45.0f;  // degrees
  // Voxel sizes of the build. Walls and furniture keep to `cellSize`; it sets the build's cost (an
  // airport of 60 x 60 takes about 40 ms at 0.2). Heights that are multiples of `cellHeight` (a
  // power of two) come out exact, so that agents stand precisely on a floor at y = 0.
  float cellSize = 0.2f;
  float cellHeight = 0.0625f;
  // The crowd looks over all its places at every step, used or not: room for every walker the
  // airport has at once (its lines, a full flight at each gate, the staff), and not many more.
  int maxAgents = 128;
  // The crowd steps at a fixed rate of its own, below the frame rate: its step costs the same
  // however short it is, and walkers steer smoothly enough at 15 steps a second (at 10 or 12, those
  // slowing into their destination can stop up to 0.2 m short of it). Seconds of game
  // time, above 0.
  float crowdStep = 1.0f / 15.0f;
};

}  // namespace airport
