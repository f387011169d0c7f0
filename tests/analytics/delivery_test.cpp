// Delivery of the outbox to a collector under faults: down, slow, answering 500, its answer lost
// after it stored a batch, and the game killed in the middle of a delivery. Whatever happens,
// every event arrives at least once, exactly as stored, and the collector keeps each once.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>
#include <optional>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "collector/collector_store.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_delivery.h"
#include "platform/analytics/hmac_sha256.h"
#include "platform/core/log.h"
#include "support/local_server.h"
#include "support/temp_folder.h"

extern char** environ;

namespace bl {
namespace {

namespace fs = std::filesystem;
using test::LocalServer;
using test::TempFolder;

const std::string kSecret = "collector-test-secret";

// What a collector does on one request, before the store sees it.
enum class Fault { None, Answer500, Slow, StoreThenAnswer500 };

// A collector on 127.0.0.1 whose faults the test turns on and off; the store is the real one.
class TestCollector {
 public:
  explicit TestCollector(const fs::path& db, int port = 0)
      : store_(db, kSecret),
        server_(
            [this](httplib::Server& s) {
              s.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
                ++requests;
                const Fault f = fault.load();
                if (f == Fault::Answer500) {
                  res.status = 500;
                  return;
                }
                if (f == Fault::Slow) std::this_thread::sleep_for(std::chrono::milliseconds(150));
                const BatchResult r = store_.receive(req.body, req.get_header_value("X-Bayline-Signature"));
                res.status = f == Fault::StoreThenAnswer500 ? 500 : r.status;
                res.set_content(r.answer_body(), "application/json");
              });
            },
            port) {}

  std::atomic<Fault> fault{Fault::None};
  std::atomic<int> requests{0};
  CollectorStore& store() { return store_; }
  std::string url() const { return server_.url("/collect"); }

 private:
  CollectorStore store_;
  LocalServer server_;
};

class DeliveryTest : public ::testing::Test {
 protected:
  DeliveryTest() {
    log_set_quiet(true);
    log_open_file(folder.path() / "test.log");
  }
  ~DeliveryTest() override {
    log_close_file();
    log_set_quiet(false);
  }

  // `n` events in a fresh outbox; their records as stored.
  std::vector<std::string> record_events(Analytics& a, int n) {
    a.initialize();
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) {
      EXPECT_TRUE(a.progression(k % 3 == 0 ? ProgressionStatus::Start : ProgressionStatus::Fail,
                                k % 3 == 0 ? "LevelStart" : "LevelFail \"x\" \xc3\xa9",
                                k % 3 == 0 ? std::optional<int>(k) : std::nullopt));
      out.push_back(to_record(a.events().back()));
    }
    return out;
  }

  // Polls the delivery with a simulated clock 50 ms a step until the outbox is empty.
  bool deliver_all(Analytics& a, AnalyticsDelivery& d, HttpClient& http, double& now) {
    return test::pump(
        [&] {
          http.poll();
          now += 0.05;
          d.poll(now);
        },
        [&] { return a.events().empty() && d.in_flight_events() == 0; });
  }

  DeliveryConfig fast(const std::string& url) {
    DeliveryConfig c;
    c.collector_url = url;
    c.batch_max = 10;
    c.first_retry_seconds = 0.1;
    c.max_retry_seconds = 0.4;
    c.timeout_seconds = 0.08;
    c.seed = 3;
    return c;
  }

  TempFolder folder, collector_folder;
};

std::multiset<std::string> as_set(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

TEST_F(DeliveryTest, UnderEachFaultEveryEventArrivesOnceAndIntact) {
  struct Case {
    const char* name;
    Fault fault;
    int faulty_requests;  // the fault holds for this many requests, then the collector recovers
  };
  const Case cases[] = {
      {"healthy", Fault::None, 0},
      {"answering 500", Fault::Answer500, 3},
      {"slower than the time limit", Fault::Slow, 2},
      {"answer lost after storing", Fault::StoreThenAnswer500, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data, db;
    TestCollector collector(db.path() / "events.sqlite3");
    Analytics a(data.path(), AnalyticsKeys{"game", kSecret});
    const std::vector<std::string> sent = record_events(a, 35);
    HttpClient http;
    AnalyticsDelivery d(a, http, fast(collector.url()));
    collector.fault = c.fault;
    double now = 0.0;
    // Let the fault hold for its share of requests, then let the collector recover.
    ASSERT_TRUE(test::pump(
        [&] {
          http.poll();
          now += 0.05;
          d.poll(now);
          if (collector.requests >= c.faulty_requests) collector.fault = Fault::None;
        },
        [&] { return a.events().empty() && d.in_flight_events() == 0; }))
        << "still in the outbox: " << a.events().size();
    EXPECT_EQ(as_set(collector.store().records()), as_set(sent)) << "each event once, byte for byte";
    EXPECT_EQ(d.delivered(), sent.size());
    EXPECT_EQ(test::read_bytes(a.outbox_file()), "") << "delivered events left the outbox";
    if (c.faulty_requests > 0) {
      EXPECT_GT(d.batches_sent(), 4u) << "failed batches went again";
    }
  }
}

// The collector is down (nothing listens) for a while, then comes up on the same port. Failed
// attempts wait longer and longer, up to the cap, with jitter; nothing is lost meanwhile.
TEST_F(DeliveryTest, ACollectorThatIsDownIsTriedAgainWithAGrowingCappedWait) {
  const int port = test::refused_port();
  // Made before the client, so it goes after it: the client's kept-alive connection closes first.
  std::optional<TestCollector> collector;
  Analytics a(folder.path(), AnalyticsKeys{"game", kSecret});
  const std::vector<std::string> sent = record_events(a, 12);
  HttpClient http;
  DeliveryConfig config = fast("http://127.0.0.1:" + std::to_string(port) + "/collect");
  AnalyticsDelivery d(a, http, config);
  double now = 0.0;
  std::vector<double> waits;
  int last_failures = 0;
  ASSERT_TRUE(test::pump(
      [&] {
        http.poll();
        d.poll(now += 0.05);
        if (d.failures_in_a_row() != last_failures) {
          last_failures = d.failures_in_a_row();
          waits.push_back(d.retry_at() - (now - 0.05));  // the answer came in before this step's poll
        }
      },
      [&] { return d.failures_in_a_row() >= 6; }));
  EXPECT_EQ(a.events().size(), 12u) << "nothing leaves the outbox while the collector is down";
  ASSERT_EQ(waits.size(), 6u);
  // The config's first step of 0.1 s, doubled after each failure, capped at 0.4 s; the jitter
  // takes up to half of each wait off.
  const double full[] = {0.1, 0.2, 0.4, 0.4, 0.4, 0.4};
  for (std::size_t k = 0; k < waits.size(); ++k) {
    EXPECT_GE(waits[k], full[k] * 0.5 - 1e-9) << k;
    EXPECT_LE(waits[k], full[k] + 1e-9) << k;
  }
  EXPECT_EQ(d.state(), AnalyticsDelivery::State::Waiting);

  collector.emplace(collector_folder.path() / "events.sqlite3", port);
  ASSERT_TRUE(deliver_all(a, d, http, now));
  EXPECT_EQ(as_set(collector->store().records()), as_set(sent));
}

// The game is killed (SIGKILL) while a batch is with the collector, which has stored it but not
// yet answered. The next run sends what is still in the outbox again, and the collector drops the
// copies: every event arrives exactly once.
TEST_F(DeliveryTest, TheGameKilledDuringADeliveryLosesNothing) {
  std::vector<std::string> sent;
  {
    Analytics a(folder.path(), AnalyticsKeys{"game", kSecret});
    sent = record_events(a, 250);
  }
  std::atomic<bool> stored_one{false}, release{false};
  CollectorStore store(collector_folder.path() / "events.sqlite3", kSecret);
  std::atomic<int> requests{0};
  LocalServer server([&](httplib::Server& s) {
    s.Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
      const int n = ++requests;
      const BatchResult r = store.receive(req.body, req.get_header_value("X-Bayline-Signature"));
      res.status = r.status;
      res.set_content(r.answer_body(), "application/json");
      if (n == 2) {  // the second batch: stored, and the game dies before it hears back
        stored_one = true;
        for (int k = 0; k < 400 && !release; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  });
  test::write_bytes(folder.path() / "settings.json",
                    R"({"collector_url": ")" + server.url("/collect") + R"(", "ad_switch_url": ""})");
  setenv("BAYLINE_ANALYTICS_SECRET", kSecret.c_str(), 1);
  const auto run_game = [&] {
    const std::string dir = folder.path().string();
    const char* argv[] = {BAYLINE_BINARY, "--headless", "--data-dir", dir.c_str(), "--seed", "1", nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(posix_spawn(&pid, BAYLINE_BINARY, &io, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&io);
    return pid;
  };
  const pid_t first = run_game();
  ASSERT_TRUE(test::pump([] {}, [&] { return stored_one.load(); })) << "the game never sent a second batch";
  ::kill(first, SIGKILL);
  int status = 0;
  ::waitpid(first, &status, 0);
  release = true;
  const std::int64_t after_kill = store.count();
  EXPECT_GE(after_kill, 200) << "two batches of 100 reached the collector";

  const pid_t second = run_game();
  const bool all = test::pump([] {}, [&] { return store.count() >= 250; });
  ::kill(second, SIGTERM);
  ::waitpid(second, &status, 0);
  unsetenv("BAYLINE_ANALYTICS_SECRET");
  ASSERT_TRUE(all) << store.count() << " of 250 arrived";
  EXPECT_EQ(as_set(store.records()), as_set(sent)) << "each event exactly once, byte for byte";
  EXPECT_GT(requests.load(), 3) << "the unanswered batch went again";
}

// Answers that are not the collector's acknowledgement of the batch: the events stay, the
// delivery counts a failure and says why, and a redirect is not followed.
TEST_F(DeliveryTest, OnlyTheCollectorsAcknowledgementTakesEventsOut) {
  struct Case {
    const char* name;
    std::function<void(const httplib::Request&, httplib::Response&)> answer;
    const char* why;  // in last_error()
  };
  const Case cases[] = {
      {"a redirect to a page",
       [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/landing", 302); }, "redirect"},
      {"a login page answering 200",
       [](const httplib::Request&, httplib::Response& res) {
         res.set_content("<html><body>Sign in</body></html>", "text/html");
       },
       "without the collector's acknowledgement"},
      {"204 with no body", [](const httplib::Request&, httplib::Response& res) { res.status = 204; }, "HTTP 204"},
      {"another batch's acknowledgement",
       [](const httplib::Request&, httplib::Response& res) {
         res.set_content(R"({"batch":")" + std::string(64, '0') + R"(","kept":5})", "application/json");
       },
       "another batch"},
      {"fewer kept than sent",
       [](const httplib::Request& req, httplib::Response& res) {
         const std::string batch = req.get_header_value("X-Bayline-Signature").substr(7);
         res.set_content(R"({"batch":")" + batch + R"(","kept":4})", "application/json");
       },
       "fewer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> landings{0};
    LocalServer server([&](httplib::Server& s) {
      s.Post("/collect", c.answer);
      s.Get("/landing", [&](const httplib::Request&, httplib::Response& res) {
        ++landings;
        res.set_content("welcome", "text/plain");
      });
    });
    TempFolder data;
    Analytics a(data.path(), AnalyticsKeys{"game", kSecret});
    record_events(a, 5);
    HttpClient http;
    AnalyticsDelivery d(a, http, fast(server.url("/collect")));
    double now = 0.0;
    ASSERT_TRUE(test::pump(
        [&] {
          http.poll();
          d.poll(now += 0.05);
        },
        [&] { return d.failures_in_a_row() >= 2; }));
    EXPECT_EQ(a.events().size(), 5u) << "nothing left the outbox";
    EXPECT_EQ(d.delivered(), 0u);
    EXPECT_NE(d.last_error().find(c.why), std::string::npos) << d.last_error();
    EXPECT_EQ(landings.load(), 0) << "the redirect was not followed";
  }
}

TEST_F(DeliveryTest, NoCollectorOrNoSecretSendsNothing) {
  Analytics a(folder.path(), AnalyticsKeys{"game", ""});
  record_events(a, 3);
  HttpClient http;
  AnalyticsDelivery none(a, http, DeliveryConfig{});
  AnalyticsDelivery unsigned_(a, http, fast("http://127.0.0.1:9/collect"));
  none.poll(1.0);
  unsigned_.poll(1.0);
  EXPECT_EQ(http.sent_count(), 0u);
  EXPECT_EQ(none.state(), AnalyticsDelivery::State::Off);
  EXPECT_EQ(unsigned_.state(), AnalyticsDelivery::State::Off);
  EXPECT_EQ(a.events().size(), 3u);
}

// The collector's own checks: the signature, records only, duplicates counted.
TEST_F(DeliveryTest, TheCollectorChecksTheSignatureAndDropsDuplicates) {
  CollectorStore store(collector_folder.path() / "events.sqlite3", kSecret);
  const std::string body = R"({"sequence":1,"session":"s","status":"Fail"})"
                           "\n"
                           R"({"sequence":2,"session":"s","status":"Fail"})"
                           "\n";
  const std::string good = "sha256=" + hmac_sha256_hex(kSecret, body);
  EXPECT_EQ(store.receive(body, "sha256=" + hmac_sha256_hex("other", body)).status, 401);
  EXPECT_EQ(store.receive(body, "").status, 401);
  EXPECT_EQ(store.receive(body + "x", good).status, 401) << "a changed body fails the signature";
  const std::string bad = "not a record\n";
  EXPECT_EQ(store.receive(bad, "sha256=" + hmac_sha256_hex(kSecret, bad)).status, 400);
  BatchResult r = store.receive(body, good);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.stored, 2);
  r = store.receive(body, good);
  EXPECT_EQ(r.stored, 0);
  EXPECT_EQ(r.duplicates, 2);
  EXPECT_EQ(store.count(), 2);
}

// A signature header with no digest, or a digest cut short or run long, is refused like a wrong
// one: the two digests must be of one length before they are compared.
TEST_F(DeliveryTest, AnEmptyOrCutSignatureIsRefused) {
  CollectorStore store(collector_folder.path() / "events.sqlite3", kSecret);
  const std::string body = R"({"sequence":1,"session":"s","status":"Fail"})"
                           "\n";
  const std::string digest = hmac_sha256_hex(kSecret, body);
  ASSERT_EQ(digest.size(), 64u);
  for (const std::string& header : {std::string("sha256="), "sha256=" + digest.substr(0, 1),
                                    "sha256=" + digest.substr(0, 32), "sha256=" + digest.substr(0, 63),
                                    "sha256=" + digest + "0", "sha256=" + digest + digest}) {
    SCOPED_TRACE(header);
    EXPECT_EQ(store.receive(body, header).status, 401);
    EXPECT_FALSE(signatures_equal(header.substr(7), digest));
    EXPECT_FALSE(signatures_equal(digest, header.substr(7)));
  }
  EXPECT_EQ(store.count(), 0);
  EXPECT_TRUE(signatures_equal(digest, hmac_sha256_hex(kSecret, body)));
  EXPECT_EQ(store.receive(body, "sha256=" + digest).status, 200);
}

}  // namespace
}  // namespace bl
