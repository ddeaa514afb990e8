#include "platform/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace airport {

namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// HOME may be unset for a service account; the password database still knows the home folder.
std::string_view AccountHome() {
  const passwd* account = getpwuid(getuid());
  return account && account->pw_dir ? std::string_view(account->pw_dir) : std::string_view();
}

}  // namespace

DataFolder DataFolder::ForUser() {
  std::string_view home = Variable("HOME");
  if (home.empty()) home = AccountHome();
  return FromEnvironment(Variable("XDG_DATA_HOME"), home);
}

DataFolder DataFolder::FromEnvironment(std::string_view xdgDataHome, std::string_view home) {
  const std::filesystem::path xdg(xdgDataHome);
  if (xdg.is_absolute()) return DataFolder(xdg / "airport");
  return DataFolder(std::filesystem::path(home) / ".local" / "share" / "airport");
}

}  // namespace airport
