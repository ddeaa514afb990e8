/*
 * Reads a whole file into a string through one descriptor: it opens the file, checks type and size
 * on what was opened, then reads until end of file. FileDescriptor closes the descriptor on every
 * return path. Each failure sets the error text and returns false.
 */
#include "platform/scene/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace airport {

namespace {

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

}  // namespace

bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
  const std::string cannot = "cannot read the file: ";
  // Not blocking: opening a pipe would otherwise wait for a writer.
  const FileDescriptor in(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (in.Get() < 0 || fstat(in.Get(), &info) != 0) {
    error = cannot + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = cannot + std::strerror(EISDIR);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = cannot + "not a regular file";
    return false;
  }
  const std::string tooLarge = cannot + "larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MB";
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxTextFileBytes) {
    error = tooLarge;
    return false;
  }

  // Read up to one byte past the cap, in case the file grew since it was measured.
  text.clear();
  // The spare byte lets end of file show without growing the buffer: 10 measured bytes give 11
  // slots, and once 10 are filled the next read returns 0. It also gives an empty file a buffer of
  // 1, so the doubling below starts above zero.
  text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  while (true) {
    if (filled == text.size()) {
      // A full buffer of cap plus one byte proves that the file is too large.
      if (text.size() > kMaxTextFileBytes) {
        error = tooLarge;
        return false;
      }
      text.resize(std::min(2 * text.size(), kMaxTextFileBytes + 1));
    }
    const ssize_t read = ::read(in.Get(), text.data() + filled, text.size() - filled);
    if (read == 0) break;
    if (read < 0) {
      if (errno == EINTR) continue;
      error = cannot + std::strerror(errno);
      return false;
    }
    filled += static_cast<std::size_t>(read);
  }
  text.resize(filled);
  return true;
}

}  // namespace airport
