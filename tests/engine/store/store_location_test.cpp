// Where progress is kept when no path is given: the per-user data folder, falling back to
// the home folder's conventional place, and to the current folder when neither is known.
#include "engine/store/store_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace sr {
namespace {

TEST(StoreLocation, PrefersTheDataHomeThenTheHomeFolderThenTheCurrentFolder) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data", "/home/ana", "/data/signrunner/progress.db"},
      {nullptr, "/home/ana", "/home/ana/.local/share/signrunner/progress.db"},
      {"", "/home/ana", "/home/ana/.local/share/signrunner/progress.db"},
      // A relative data home is not allowed by the convention and would move with the
      // current folder.
      {"relative/data", "/home/ana", "/home/ana/.local/share/signrunner/progress.db"},
      {nullptr, nullptr, "progress.db"},
      {"", "", "progress.db"},
      {"/data", nullptr, "/data/signrunner/progress.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.dataHome ? c.dataHome : "(unset)") << " | "
                                    << (c.home ? c.home : "(unset)"));
    EXPECT_EQ(storePathFor(c.dataHome, c.home), c.expected);
  }
}

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StoreLocation, DefaultPathReadsTheEnvironment) {
  ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
  ScopedEnvironment home("HOME", "/home/ben");
  EXPECT_EQ(defaultStorePath(), "/home/ben/.local/share/signrunner/progress.db");
  ScopedEnvironment dataHomeSet("XDG_DATA_HOME", "/var/data");
  EXPECT_EQ(defaultStorePath(), "/var/data/signrunner/progress.db");
}

}  // namespace
}  // namespace sr
