// The settings file: defaults, the data folder's file over them, the environment over both; bad
// files and bad keys are named in the log and cost nothing; the secret never reaches the log.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// Tests plant this text as a secret and then search the log for it, so it must be wording that no
// path, key name or message would contain by chance.
const std::string kSecret = "s3cr3t-do-not-print";

// Each test starts with a defaults file in the content folder and no settings.json in the data
// folder; a test writes the files it needs and then calls load(), which reads them afresh. The log
// goes to a file so that its wording can be checked too.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    // Variables set in the developer's shell would win over the files and change what the tests
    // expect.
    unsetenv("BAYLINE_ANALYTICS_KEY");
    unsetenv("BAYLINE_ANALYTICS_SECRET");
    log_set_quiet(true);
    log_open_file(logs.path() / "test.log");
    fs::create_directories(content);
    fs::create_directories(data);
    // The secret is empty here, so a secret seen later must have come from a file or variable that
    // the test supplied. ads_min_interval_s and hud_safe_margin_mm are left out, so tests of those
    // keys see the loader's built-in values.
    write_bytes(defaults(), R"({"ad_switch_url": "http://ads.example/files/AdsJsonVelmora.txt",
      "ad_service_game_id": "g1", "banner_placement": "b", "interstitial_placement": "i",
      "rewarded_placement": "r", "analytics_game_key": "default-key", "analytics_secret_key": "",
      "collector_url": "", "ads_fill_rate": 0.5, "ads_offline": false})");
  }
  ~SettingsTest() override {
    // Members are destroyed after this body runs, so the log is closed while its temporary folder
    // object still lives.
    log_close_file();
    log_set_quiet(false);
    // setenv changes the whole process, so a variable set by one test would otherwise carry over
    // to the next.
    unsetenv("BAYLINE_ANALYTICS_KEY");
    unsetenv("BAYLINE_ANALYTICS_SECRET");
  }
  fs::path defaults() const { return content / "settings.json"; }
  fs::path own() const { return data / "settings.json"; }
  // Holds the lines of every load the test has made so far: one search for a secret covers them
  // all, but a count has to allow for earlier loads.
  std::string log_text() const { return read_bytes(logs.path() / "test.log"); }
  int count(const std::string& needle) const {
    const std::string text = log_text();
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (std::size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1)) ++n;
    return n;
  }
  Settings load() { return load_settings(defaults(), data); }

  // Members are initialised in the order declared, and content and data are built from
  // root.path(), so root has to stay above them.
  TempFolder logs, root;
  fs::path content = root.path() / "content";
  fs::path data = root.path() / "data";
};

TEST_F(SettingsTest, TheDataFoldersFileOverridesTheDefaultsKeyByKey) {
  const Settings d = load();
  EXPECT_EQ(d.ad_switch_url, "http://ads.example/files/AdsJsonVelmora.txt");
  EXPECT_EQ(d.ad_service_game_id, "g1");
  EXPECT_EQ(d.rewarded_placement, "r");
  EXPECT_DOUBLE_EQ(d.ads_fill_rate, 0.5);
  EXPECT_EQ(d.analytics_game_key, "default-key");

  // The raw string is closed and reopened around kSecret to splice it in. The fill rate is written
  // as the integer 1, the top of its range, and must be read as 1.0.
  write_bytes(own(), R"({"collector_url": "http://127.0.0.1:9/collect", "ads_offline": true,
                         "ads_fill_rate": 1, "analytics_secret_key": ")" + kSecret + R"("})");
  const Settings s = load();
  EXPECT_EQ(s.collector_url, "http://127.0.0.1:9/collect");
  EXPECT_TRUE(s.ads_offline);
  EXPECT_DOUBLE_EQ(s.ads_fill_rate, 1.0);
  EXPECT_EQ(s.analytics_secret_key, kSecret);
  EXPECT_EQ(s.analytics_game_key, "default-key") << "a key the file leaves out keeps its default";
  EXPECT_EQ(s.ad_service_game_id, "g1");
  EXPECT_EQ(log_text().find(kSecret), std::string::npos) << log_text();
  EXPECT_NE(log_text().find("secret key settings.json"), std::string::npos) << log_text();
}

TEST_F(SettingsTest, TheEnvironmentWinsForTheAnalyticsKeys) {
  write_bytes(own(), R"({"analytics_game_key": "file-key", "analytics_secret_key": "file-secret"})");
  // Only one of the two variables is set at first, which shows that each key is looked up
  // separately.
  setenv("BAYLINE_ANALYTICS_KEY", "env-key", 1);
  Settings s = load();
  EXPECT_EQ(s.analytics_game_key, "env-key");
  EXPECT_EQ(s.analytics_secret_key, "file-secret") << "the secret still comes from the file";
  setenv("BAYLINE_ANALYTICS_SECRET", kSecret.c_str(), 1);
  s = load();
  EXPECT_EQ(s.analytics_secret_key, kSecret);
  EXPECT_NE(log_text().find("secret key environment"), std::string::npos) << log_text();
  EXPECT_EQ(log_text().find(kSecret), std::string::npos);
}

TEST_F(SettingsTest, AnOlderVersionsAnalyticsFileStillSuppliesTheKeys) {
  write_bytes(data / "analytics-settings.json", R"({"game_key": "old-key", "secret_key": ")" + kSecret + R"("})");
  const Settings s = load();
  EXPECT_EQ(s.analytics_game_key, "old-key");
  EXPECT_EQ(s.analytics_secret_key, kSecret);
  // Counted before the next load, because the log accumulates and another load could add the line
  // again.
  EXPECT_EQ(count("move them into settings.json"), 1) << log_text();
  write_bytes(own(), R"({"analytics_secret_key": "new-secret"})");
  EXPECT_EQ(load().analytics_secret_key, "new-secret") << "settings.json wins over the older file";
  EXPECT_EQ(log_text().find(kSecret), std::string::npos);
}

// The older file's keys of the wrong type are named (never their value) and not used.
TEST_F(SettingsTest, AnOlderVersionsAnalyticsKeyOfTheWrongTypeIsNamed) {
  // Loaded before the older file exists, this is the baseline that a rejected key must fall back
  // to.
  const Settings without = load();
  write_bytes(data / "analytics-settings.json", R"({"game_key": 12, "secret_key": [")" + kSecret + R"("]})");
  const Settings s = load();
  EXPECT_EQ(s.analytics_game_key, without.analytics_game_key);
  EXPECT_EQ(s.analytics_secret_key, without.analytics_secret_key);
  EXPECT_EQ(count("\"game_key\" must be a string, not a number"), 1) << log_text();
  EXPECT_EQ(count("\"secret_key\" must be a string, not an array"), 1) << log_text();
  EXPECT_EQ(log_text().find(kSecret), std::string::npos);
}

// A file that cannot be used: one line naming it, the defaults, the file left exactly as it was.
TEST_F(SettingsTest, ABrokenOrHalfWrittenFileGivesOneLineTheDefaultsAndIsKept) {
  // The first two texts hold the secret close to the point where parsing fails, so an error
  // message quoting the input would show it. The zeros need an explicit length, since a plain C
  // string would end at the first one and repeat the empty case.
  const std::string cases[] = {
      R"({"collector_url": "http://x/", "analytics_secret_key": ")" + kSecret + R"(", "ads_fill)",  // cut short
      R"({"analytics_secret_key": ")" + kSecret + R"(" oops})",                                    // not JSON
      R"(["collector_url", "http://x/"])",                                                         // not an object
      std::string("\0\0\0\0", 4),                                                                  // zeros
      "",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    write_bytes(own(), bytes);
    // The log grows with each case, so the increase is checked: the third case starts at 2 and
    // must end at 3.
    const int before = count("is not a JSON object");
    const Settings s = load();
    EXPECT_EQ(count("is not a JSON object"), before + 1) << log_text();
    // The cut-short text has a complete collector_url before the break, and even that must not be
    // taken.
    EXPECT_EQ(s.collector_url, "");
    EXPECT_EQ(s.ad_service_game_id, "g1");
    EXPECT_EQ(s.analytics_secret_key, "");
    EXPECT_EQ(read_bytes(own()), bytes) << "the file is kept as it was";
  }
  EXPECT_EQ(log_text().find(kSecret), std::string::npos) << log_text();
}

// Something other than a regular file where settings.json should be: refused at once, never read.
TEST_F(SettingsTest, AFifoADeviceOrAFolderInPlaceOfTheFileDoesNotHoldUpTheStart) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* why;
  };
  // Opening a FIFO to read normally waits for a writer, and /dev/zero never ends. The last case is
  // valid JSON of 70009 bytes, so only its size can rule it out.
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
      {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a character device"},
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, "a folder"},
      {"too large", [](const fs::path& p) { write_bytes(p, "{\"x\": \"" + std::string(70000, 'a') + "\"}"); },
       "more than the 65536 allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, including a folder; for the symlink it removes the link
    // and not the device.
    fs::remove_all(own());
    c.make(own());
    const Settings s = load();
    EXPECT_EQ(s.ad_service_game_id, "g1");
    EXPECT_NE(log_text().find(c.why), std::string::npos) << log_text();
  }
}

TEST_F(SettingsTest, KeysOfTheWrongTypeOrRangeAreNamedAndKeepTheirValue) {
  write_bytes(own(), R"({"ad_switch_url": 12, "analytics_secret_key": [1], "ads_fill_rate": 1.5,
                         "ads_offline": "yes", "banner_placement": "ok-banner", "ads_fil_rate": 0.2,
                         "ads_min_interval_s": -5, "hud_safe_margin_mm": 25,
                         "sk_live_0123456789abcdefSECRET\u0007": 1})");
  const Settings s = load();
  EXPECT_EQ(s.ad_switch_url, "http://ads.example/files/AdsJsonVelmora.txt");
  EXPECT_EQ(s.analytics_secret_key, "");
  // A value out of range is dropped, not clamped: 1.5 leaves the 0.5 from the defaults file, not
  // 1.
  EXPECT_DOUBLE_EQ(s.ads_fill_rate, 0.5);
  EXPECT_FALSE(s.ads_offline);
  EXPECT_EQ(s.banner_placement, "ok-banner") << "the good keys beside the bad ones are taken";
  EXPECT_NE(log_text().find("\"ad_switch_url\" must be a string, not a number"), std::string::npos) << log_text();
  EXPECT_NE(log_text().find("\"analytics_secret_key\" must be a string, not an array"), std::string::npos);
  EXPECT_NE(log_text().find("\"ads_fill_rate\" must be a number from 0 to 1, not 1.5"), std::string::npos);
  EXPECT_NE(log_text().find("\"ads_offline\" must be true or false, not a string"), std::string::npos);
  // This name has 12 characters and is logged whole, while the longer one below is cut to its
  // first 16 and an ellipsis.
  EXPECT_NE(log_text().find("unknown key \"ads_fil_rate\""), std::string::npos);
  // An unknown key is logged by a short prefix: a secret pasted as a key name stays out of the log.
  EXPECT_NE(log_text().find("unknown key \"sk_live_01234567...\""), std::string::npos) << log_text();
  EXPECT_EQ(log_text().find("SECRET"), std::string::npos);
  // The defaults file does not set this key, so 60 is the built-in value. -5 tests the lower bound
  // here, and 25 tests the upper bound of the margin below.
  EXPECT_DOUBLE_EQ(s.ads_min_interval_s, 60.0);
  EXPECT_NE(log_text().find("\"ads_min_interval_s\" must be a number of seconds from 0 to 86400, not -5"),
            std::string::npos);
  EXPECT_DOUBLE_EQ(s.hud_safe_margin_mm, 0.0);
  EXPECT_NE(log_text().find("\"hud_safe_margin_mm\" must be a number of millimetres from 0 to 20, not 25"),
            std::string::npos);
}

TEST_F(SettingsTest, MissingDefaultsAreNamedAndEverythingIsOff) {
  fs::remove(defaults());
  const Settings s = load();
  EXPECT_EQ(s.ad_switch_url, "");
  EXPECT_EQ(s.collector_url, "");
  EXPECT_NE(log_text().find("is missing"), std::string::npos);
}

// The shipped defaults read cleanly and switch nothing on that needs a studio's own values.
TEST(ShippedSettings, TheContentDefaultsReadCleanly) {
  log_set_quiet(true);
  const Settings s = load_settings(fs::path(BAYLINE_TEST_DIR) / ".." / "content" / "settings.json", {});
  log_set_quiet(false);
  EXPECT_TRUE(s.ad_switch_url.empty()) << "a plain run must send no look-up outside the machine";
  // The same value as the built-in one used when the key is absent.
  EXPECT_DOUBLE_EQ(s.ads_min_interval_s, 60.0);
  EXPECT_FALSE(s.ad_service_game_id.empty());
  EXPECT_FALSE(s.interstitial_placement.empty());
  EXPECT_TRUE(s.collector_url.empty()) << "no collector unless a studio sets one";
  EXPECT_TRUE(s.analytics_secret_key.empty()) << "no built-in secret";
}

}  // namespace
}  // namespace bl
