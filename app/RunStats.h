#pragma once

#include <cstddef>
#include <string>

namespace airport {

class World;

// What a run costs, for its summary line: the slowest frame in wall seconds, and the peak and
// final counts of the world's nodes, running routines and the agents its crowd steps, sampled as
// the scene starts and after every frame. A run whose passengers come and go keeps these bounded;
// growth shows a leak or a walker that never stops steering. Reading them costs a frame a few loads.
class RunStats {
public:
  // Looks at the spawned scene.
  explicit RunStats(const World& world);

  // After each frame, with the wall seconds it took.
  void AfterFrame(double frameSeconds);

  // Appends ,"slowest_frame_seconds":X,"nodes_peak":N,"nodes_final":N,"routines_peak":N,
  // "routines_final":N,"crowd_peak":N,"crowd_final":N,"max_rss_kb":N (the process's largest
  // resident set so far).
  void AppendTo(std::string& summary) const;

  struct Count {
    std::size_t peak = 0;
    std::size_t last = 0;
    void Take(std::size_t now);
  };
  const Count& Nodes() const { return nodes_; }
  const Count& Routines() const { return routines_; }
  const Count& Crowd() const { return crowd_; }
  double SlowestFrameSeconds() const { return slowestFrame_; }

private:
  void TakeCounts();

  const World& world_;
  Count nodes_, routines_, crowd_;
  double slowestFrame_ = 0.0;
};

}  // namespace airport
