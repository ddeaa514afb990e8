/*
 * Samples the size of the world and the slowest frame during a run, then appends them as JSON
 * fields to a summary line. The constructor and AfterFrame share TakeCounts, so the peaks include
 * the scene before its first frame.
 */
#include "app/RunStats.h"

#include <sys/resource.h>

#include <algorithm>

#include "platform/core/World.h"
#include "platform/nav/Navigation.h"
#include "platform/scene/ValueJson.h"

namespace airport {

namespace {

long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

// Starts with a comma, so the summary must already hold a field. A peak of 12 and a last count of
// 9 give ,"nodes_peak":12,"nodes_final":9.
void AppendCount(std::string& summary, const char* name, const RunStats::Count& count) {
  summary += ",\"";
  summary += name;
  summary += "_peak\":" + std::to_string(count.peak) + ",\"" + name + "_final\":" + std::to_string(count.last);
}

}  // namespace

void RunStats::Count::Take(std::size_t now) {
  last = now;
  peak = std::max(peak, now);
}

RunStats::RunStats(const World& world) : world_(world) { TakeCounts(); }

void RunStats::AfterFrame(double frameSeconds) {
  slowestFrame_ = std::max(slowestFrame_, frameSeconds);
  TakeCounts();
}

void RunStats::TakeCounts() {
  nodes_.Take(world_.NodeCount());
  routines_.Take(world_.Routines().RunningCount());
  // A world without navigation counts as an empty crowd.
  const Navigation* navigation = world_.Shared<Navigation>();
  crowd_.Take(navigation ? static_cast<std::size_t>(navigation->CrowdCount()) : 0);
}

void RunStats::AppendTo(std::string& summary) const {
  summary += ",\"slowest_frame_seconds\":";
  AppendJsonNumber(summary, slowestFrame_);
  AppendCount(summary, "nodes", nodes_);
  AppendCount(summary, "routines", routines_);
  AppendCount(summary, "crowd", crowd_);
  summary += ",\"max_rss_kb\":" + std::to_string(MaxResidentKilobytes());
}

}  // namespace airport
