#pragma once

#include <filesystem>
#include <string>

namespace airport {

// Reads a whole file. False with the reason ("cannot read the file: Is a directory") otherwise.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace airport
