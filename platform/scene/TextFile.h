#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace airport {

// Scene files and pointer scripts are a few megabytes at most; a bigger one is a mistake.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{64} << 20;

// Reads a whole regular file of at most kMaxTextFileBytes. False with the reason ("cannot read
// the file: Is a directory", "... not a regular file", "... larger than 64 MB") otherwise: a
// device or a pipe is refused without reading from it or waiting for a writer.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace airport
