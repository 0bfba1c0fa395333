/*
 * Checks which folder the log directory lookup returns for three combinations of HOME and
 * XDG_DATA_HOME. Each case changes the process environment through scoped guards, so the old
 * variables are back before the next case starts.
 */
#include "platform/sdl/user_folder_sdl.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace seulgi {

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for as long as it lives.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // Copied into a string before the change, because setenv or unsetenv may invalidate the
      // pointer getenv returned.
      old_ = old;
    }
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  // Just the pointer is kept, so the name must outlive the object; the test passes string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserLogDirectory, IsTheDataFolderOfHomeOrXdgDataHomeAndNoneWithout) {
  std::string pattern = (fs::path(::testing::TempDir()) / "user_folder_XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name only after this
  // call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  const fs::path app = fs::path("seulgigotgan") / "seulgigotgan" / "session_logs";
  struct Case {
    const char* name;
    std::optional<std::string> home;
    std::optional<std::string> data_home;
    fs::path expected;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", (root / "home").string(), (root / "data").string(), root / "data" / app},
      {"HOME alone", (root / "home").string(), std::nullopt,
       root / "home" / ".local" / "share" / app},
      {"neither", std::nullopt, std::nullopt, fs::path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EnvironmentVariable home("HOME", c.home);
    const EnvironmentVariable data_home("XDG_DATA_HOME", c.data_home);
    EXPECT_EQ(user_log_directory(), c.expected);
  }
  // With an error code, a failed cleanup doesn't throw and the test result stands.
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace

}  // namespace seulgi
