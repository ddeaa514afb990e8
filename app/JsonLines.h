#pragma once

#include <cstdio>
#include <string>

namespace airport {

class World;

// The inspection tools' output: one JSON object per line, each beginning with the game time and
// the frame, so that lines of all tools read as one timeline.
class JsonLines {
public:
  JsonLines(std::FILE* out, const World& world) : out_(out), world_(world) {}

  // The line so far, `{"time":1.5,"frame":90,`, to which the caller appends its members.
  std::string& Begin();
  // Closes the line and writes it.
  void End();

private:
  std::FILE* out_;
  const World& world_;
  std::string line_;  // reused, so that a line allocates nothing once it has grown
};

// Seconds as a JSON number to the microsecond, without trailing zeros: 0.016667, 1.5, 60.
void AppendSeconds(std::string& out, double seconds);

}  // namespace airport
