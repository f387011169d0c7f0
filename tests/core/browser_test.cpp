// Web addresses for the player's browser: which are let out, and how xdg-open is started (one
// argument, no shell, no zombie left behind). A stand-in xdg-open on PATH writes what it got.
#include "support/temp_folder.h"
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/app_services.h"
#include "platform/core/browser.h"
#include "platform/core/log.h"

namespace bl::test {
namespace {

TEST(Browser, OnlyPlainHttpAndHttpsAddressesAreOpened) {
  const struct {
    std::string url;
    bool allowed;
  } cases[] = {
      {"https://example.com", true},
      {"http://example.com/games?id=7&ref=menu#top", true},
      {"HTTPS://Example.COM/Path", true},
      {"https://example.com:8443/x", true},
      {"", false},
      {"example.com", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-https://example.com", false},  // would be an option for xdg-open
      {"--help", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:443/", false},
      {"http:/example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nx", false},
      {"https://example.com/\tx", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\x7f", false},
      {"https://example.com/" + std::string(2048, 'a'), false},
      {"https://example.com/" + std::string(2028, 'a'), true},  // 2048 in all
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(web_address_allowed(c.url, why), c.allowed) << c.url.substr(0, 60);
    // The reason must be filled in exactly when the address is refused, so one check covers both
    // directions.
    EXPECT_EQ(why.empty(), c.allowed) << c.url.substr(0, 60) << ": " << why;
  }
}

class Opener : public ::testing::Test {
 protected:
  Opener() {
    log_set_quiet(true);
    const char* path = std::getenv("PATH");
    // Copied at once, because a later setenv may invalidate the pointer getenv returned.
    old_path_ = path ? path : "";
    std::ofstream script(folder_ / "xdg-open");
    // Writes the argument count, then each argument on its own line. The output goes to a
    // temporary name and is then moved, so once got.txt exists it is complete.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$BAYLINE_OPENER_OUT.tmp\"\n"
              "mv \"$BAYLINE_OPENER_OUT.tmp\" \"$BAYLINE_OPENER_OUT\"\n";
    // Closing flushes the script to disk, and Linux refuses to execute a file that is still open
    // for writing.
    script.close();
    std::filesystem::permissions(folder_ / "xdg-open", std::filesystem::perms::owner_all);
    setenv("BAYLINE_OPENER_OUT", out().c_str(), 1);
  }
  ~Opener() override {
    setenv("PATH", old_path_.c_str(), 1);
    unsetenv("BAYLINE_OPENER_OUT");
    log_set_quiet(false);
  }
  std::filesystem::path out() const { return folder_ / "got.txt"; }
  // The test folder comes first so that its xdg-open is found before an installed one; the system
  // folders stay because the script needs mv.
  void use_stand_in() { setenv("PATH", (folder_.path().string() + ":/usr/bin:/bin").c_str(), 1); }

  // What the stand-in wrote, once it has run (it runs on its own; a generous wait, not a clock).
  std::string what_it_got() {
    // Waits at most 1000 x 10 ms, about ten seconds, and stops as soon as the file appears. On a
    // timeout the result is an empty string, which fails the caller's comparison.
    for (int k = 0; k < 1000 && !std::filesystem::exists(out()); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempFolder folder_;
  std::string old_path_;
};

TEST_F(Opener, TheAddressIsOneArgumentThatNoShellReadsAndNoChildIsLeft) {
  use_stand_in();
  // Full of characters a shell would act on. ${IFS} takes the place of a space, which the address
  // check would refuse.
  const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}pwned)`id`;x|y'z\"w";
  ASSERT_TRUE(open_in_browser(url));
  EXPECT_EQ(what_it_got(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
  int status = 0;
  // With WNOHANG, waitpid returns 0 for a child still running and its pid for a zombie. Only -1
  // with ECHILD proves that no child is left.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "the middle process was reaped; the opener is init's";
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(Opener, RefusedAddressesAndAMissingOpenerStartNothing) {
  use_stand_in();
  EXPECT_FALSE(open_in_browser("file:///etc/passwd"));
  EXPECT_FALSE(open_in_browser("-x"));
  setenv("PATH", (folder_ / "empty").c_str(), 1);
  EXPECT_FALSE(open_in_browser("https://example.com")) << "no xdg-open on PATH";
  // The search has to get past a folder without the program and the empty entry between the two
  // colons before the third entry matches.
  EXPECT_EQ(find_on_path("xdg-open", (folder_ / "empty").string() + "::" + folder_.path().string()),
            (folder_ / "xdg-open").string());

  // A headless run logs and records the address and starts nothing; a window run hands it on.
  HeadlessServices services("/tmp");
  // No url_opener is set yet, so this address is only recorded.
  services.open_url("https://example.com/h");
  std::string handed;
  services.url_opener = [&](std::string_view u) {
    // Copies the text, as the view need not stay valid after the call.
    handed = u;
    return true;
  };
  services.open_url("https://example.com/w");
  EXPECT_EQ(handed, "https://example.com/w");
  EXPECT_EQ(services.opened_urls(), (std::vector<std::string>{"https://example.com/h", "https://example.com/w"}));
  EXPECT_FALSE(std::filesystem::exists(out()));
}

}  // namespace
}  // namespace bl::test
