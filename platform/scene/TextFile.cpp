#include "platform/scene/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace airport {

bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  const std::unique_ptr<std::FILE, Closer> in(std::fopen(file.c_str(), "rb"));
  if (in) {
    text.clear();
    char buffer[1 << 16];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, read);
    if (!std::ferror(in.get())) return true;
  }
  error = "cannot read the file: " + std::string(std::strerror(errno));
  return false;
}

}  // namespace airport
