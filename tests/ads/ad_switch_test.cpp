// The remote ad switch list: one download at start, against local servers; stored when it reads,
// kept as it was otherwise; and a server that never answers holds up neither play nor quitting.
#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "services/ad_json_class.h"
#include "services/ads_manager.h"

namespace bl {
namespace {

using nlohmann::json;
using test::AdsGame;
using test::LocalServer;

// The URL is pasted in unescaped, so it must hold no quote or backslash.
std::string settings_for(const std::string& url) { return R"({"ad_switch_url": ")" + url + R"(", "ads_fill_rate": 1})"; }

// One server answer and what must be seen after it. The status is matched by its beginning only,
// so a case can stop at the part that matters, such as "failed: entry 1 is not an object".
struct SwitchCase {
  const char* name;
  int status;
  std::string body;
  json entries;        // what the list holds afterwards; the list held [{"ID": "kept"}] before
  const char* status_starts;
};

// Each case gets its own server and its own game, so no list or status carries over. A list with
// one bad entry is refused whole: [{"ID": "x"}, 7] leaves the old list, although entry 0 reads
// well.
TEST(AdSwitch, EachAnswerIsStoredOrLeavesTheListAsItWas) {
  // The same entry that is planted in the manager below; the two must stay equal for the failing
  // cases to compare.
  const json kept = json::array({{{"ID", "kept"}, {"IsActive", true}}});
  const SwitchCase cases[] = {
      {"good body", 200, R"([{"ID": "banner", "IsActive": true}, {"ID": "video", "IsActive": false}])",
       json::array({{{"ID", "banner"}, {"IsActive", true}}, {{"ID", "video"}, {"IsActive", false}}}), "stored"},
      {"empty array", 200, "[]", json::array(), "stored"},
      {"surrounding white space", 200, " \r\n\t[{\"ID\": \"a\", \"IsActive\": true}]\n\n ",
       json::array({{{"ID", "a"}, {"IsActive", true}}}), "stored"},
      {"members left out keep their defaults", 200, R"([{"IsActive": true}, {"ID": "b", "Other": 3}])",
       json::array({{{"ID", ""}, {"IsActive", true}}, {{"ID", "b"}, {"IsActive", false}}}), "stored"},
      {"404", 404, R"([{"ID": "x", "IsActive": true}])", kept, "failed: HTTP 404"},
      {"500", 500, "", kept, "failed: HTTP 500"},
      {"empty body", 200, "", kept, "failed: empty body"},
      {"only white space", 200, " \n ", kept, "failed: the text is not JSON"},
      {"not JSON", 200, "<html>ads</html>", kept, "failed: the text is not JSON"},
      {"not an array", 200, R"({"ID": "x", "IsActive": true})", kept, "failed: the text is not a JSON array"},
      {"ID of the wrong type", 200, R"([{"ID": 5, "IsActive": true}])", kept, "failed: entry 0: \"ID\""},
      {"IsActive of the wrong type", 200, R"([{"ID": "x", "IsActive": "true"}])", kept,
       "failed: entry 0: \"IsActive\""},
      {"an entry that is not an object", 200, R"([{"ID": "x"}, 7])", kept, "failed: entry 1 is not an object"},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the server and the game, so it is destroyed after both and the handler's
    // reference stays valid.
    std::string path_seen;
    LocalServer server([&](httplib::Server& s) {
      s.Get("/files/AdsJsonVelmora.txt", [&](const httplib::Request& req, httplib::Response& res) {
        path_seen = req.path;
        res.status = c.status;
        res.set_content(c.body, "text/plain");
      });
    });
    AdsGame game(settings_for(server.url("/files/AdsJsonVelmora.txt")));
    ASSERT_NE(AdsManager::instance, nullptr);
    // Planted once the fixture has started the game but before frames_until steps it, so there is
    // something to lose when an answer fails.
    AdsManager::instance->AdJsonClass = {{"kept", true}};
    // Both statuses come before an outcome, so frames run until neither holds; if that never
    // happens, frames_until returns false and the test stops here.
    ASSERT_TRUE(game.frames_until([&] { return game.ads()["switch"]["status"] != "waiting" &&
                                               game.ads()["switch"]["status"] != "not started"; }));
    EXPECT_EQ(path_seen, "/files/AdsJsonVelmora.txt");
    EXPECT_EQ(game.ads()["switch"]["entries"], c.entries);
    // rfind with position 0 can match only at the very start, so 0 means "begins with" and
    // anything else gives npos.
    EXPECT_EQ(game.ads()["switch"]["status"].get<std::string>().rfind(c.status_starts, 0), 0u)
        << game.ads()["switch"]["status"];
  }
}

TEST(AdSwitch, ARefusedConnectionLeavesTheListAndTheGameAlone) {
  AdsGame game(settings_for("http://127.0.0.1:" + std::to_string(test::refused_port()) + "/files/AdsJsonVelmora.txt"));
  ASSERT_TRUE(game.frames_until([&] { return game.ads()["switch"]["status"] != "waiting" &&
                                             game.ads()["switch"]["status"] != "not started"; }));
  EXPECT_EQ(game.ads()["switch"]["status"].get<std::string>().rfind("failed: ", 0), 0u);
  // No entry is planted in this test, so an untouched list is an empty one.
  EXPECT_EQ(game.ads()["switch"]["entries"], json::array());
  EXPECT_NE(game.log().find("(connection failed: "), std::string::npos) << game.log();
}

// The request is made once and never retried; while it hangs the menus and a level run as ever,
// and ending the run does not wait for it.
TEST(AdSwitch, AServerThatNeverAnswersHoldsUpNeitherPlayNorQuitting) {
  // Declared before the game so that it is still there, holding the request open, when the game
  // ends.
  test::SilentServer silent;
  // With adverts on screen, the interstitial that Play asks for would cover the screen and the
  // script's later presses would be refused.
  AdsGame game(settings_for(silent.url("/files/AdsJsonVelmora.txt")), /*on_screen=*/false);
  game.boot();
  // An empty result means every line ran; otherwise it is the first failure.
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\npress Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/NormalBtn\nframes 1\n"
                        "press Canvas/LevelPanel/Points/Page0/LevelBtn0\nseconds 3\n"),
            "");
  // Calling back() on an empty list is undefined, so the test stops here if nothing was recorded.
  ASSERT_FALSE(game.runtime().analytics().events().empty());
  EXPECT_EQ(game.runtime().analytics().events().back().progression, "LevelStart") << "the level launched";
  EXPECT_EQ(game.ads()["switch"]["status"], "waiting");
  // Several seconds of game time have passed since the start, so a retry on a timer of that length
  // would show as a second request.
  EXPECT_EQ(game.runtime().http().sent_count(), 1u) << "one attempt per run";
  EXPECT_EQ(game.runtime().http().in_flight(), 1u);
  // Destroys the runtime while its request is still in flight, with the silent server still up.
  game.end();  // would hang here if quitting waited for the answer
}

}  // namespace
}  // namespace bl
