// Where a run keeps its files: --data-dir, else $BAYLINE_DATA_DIR, else the user's data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "app/runtime.h"
#include "runner/runner_fixture.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test, and puts it back.
class ScopedEnv {
 public:
  // A null value clears the variable. The old value is copied into a string, since setenv and
  // unsetenv may invalidate the pointer from getenv; `old_` stays empty if the variable was not
  // set.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, TheFlagThenTheEnvironmentThenTheUsersFolder) {
  TempFolder work;
  const fs::path flag = work.path() / "flag" / "nested", env = work.path() / "env", home = work.path() / "xdg";
  // Holds for the whole test, so the last case makes its folder inside the temporary one and not
  // in the user's own.
  ScopedEnv xdg("XDG_DATA_HOME", home.c_str());
  fs::path out;
  std::string error;
  {
    ScopedEnv data("BAYLINE_DATA_DIR", env.c_str());
    // The environment variable is set here as well, so this shows that the flag wins over it.
    ASSERT_TRUE(resolve_data_folder(flag, out, error)) << error;
    EXPECT_EQ(out, flag);
    EXPECT_TRUE(fs::is_directory(flag)) << "made with its parents";
    ASSERT_TRUE(resolve_data_folder(std::nullopt, out, error)) << error;
    EXPECT_EQ(out, env);
  }
  ScopedEnv data("BAYLINE_DATA_DIR", nullptr);
  ASSERT_TRUE(resolve_data_folder(std::nullopt, out, error)) << error;
  // The `/ ""` ends the expected path with a separator, and lexically_normal keeps it, so `out`
  // has to end with one too.
  EXPECT_EQ(out.lexically_normal(), (home / "Bayline" / "Bayline" / "").lexically_normal());
  EXPECT_TRUE(fs::is_directory(out));
}

TEST(DataFolder, AFileInTheWayIsAClearError) {
  TempFolder work;
  const fs::path file = work.path() / "taken";
  std::ofstream(file) << "not a folder";
  fs::path out;
  std::string error;
  EXPECT_FALSE(resolve_data_folder(file, out, error));
  EXPECT_EQ(error, "cannot use data folder '" + file.string() + "': it is not a folder");
  EXPECT_TRUE(fs::is_regular_file(file)) << "nothing is removed";
}

}  // namespace
}  // namespace bl::test
