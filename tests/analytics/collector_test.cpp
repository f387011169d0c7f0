// The collector's HTTP side under many writers and hostile clients, over real sockets on
// 127.0.0.1: every acknowledged event is on disk exactly once, refusals come before the body is
// read, and clients that drip bytes neither hold a good batch up nor hold a thread for long.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "collector/collector_server.h"
#include "collector/collector_store.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_delivery.h"
#include "platform/analytics/hmac_sha256.h"
#include "platform/core/log.h"
#include "support/local_server.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

const std::string kCollectorSecret = "collector-test-secret";

// A client's socket with a receive limit, so that a collector that does not answer fails the test.
int connect_to(int port, int timeout_s = 10) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(std::uint16_t(port));
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  timeval tv{timeout_s, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  return fd;
}

bool send_all(int fd, const std::string& s) {
  for (std::size_t sent = 0; sent < s.size();) {
    const ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += std::size_t(n);
  }
  return true;
}

struct Answer {
  int status = 0;  // 0: the connection ended without an answer
  std::string body;
};

Answer read_answer(int fd) {
  std::string in;
  char buf[4096];
  std::size_t end;
  while ((end = in.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return {};
    in.append(buf, std::size_t(n));
  }
  Answer a;
  a.status = std::atoi(in.c_str() + 9);
  const std::size_t cl = in.find("Content-Length: ");
  const std::size_t length = cl < end ? std::strtoul(in.c_str() + cl + 16, nullptr, 10) : 0;
  a.body = in.substr(end + 4);
  while (a.body.size() < length) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return {};
    a.body.append(buf, std::size_t(n));
  }
  return a;
}

std::string batch(const std::string& session, int first, int count) {
  std::string body;
  for (int k = first; k < first + count; ++k)
    body += R"({"sequence":)" + std::to_string(k) + R"(,"session":")" + session + R"(","status":"Fail"})" + "\n";
  return body;
}

std::string signed_post(const std::string& body) {
  return "POST /collect HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Bayline-Signature: sha256=" + hmac_sha256_hex(kCollectorSecret, body) +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class CollectorServerTest : public ::testing::Test {
 protected:
  void start(CollectorLimits limits = {}) {
    server_.emplace(store, limits);
    server_->set_logging(false);
    port = server_->bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    thread_ = std::thread([this] { server_->run(); });
  }
  ~CollectorServerTest() override {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
  }

  test::TempFolder folder;
  CollectorStore store{folder.path() / "events.sqlite3", kCollectorSecret};
  int port = 0;

 private:
  std::optional<CollectorServer> server_;
  std::thread thread_;
};

// Eight clients at once on kept-alive connections, some batches sent twice (an answer lost): each
// 200 names its batch and the count kept, and afterwards the database holds every event once.
TEST_F(CollectorServerTest, ConcurrentSignedBatchesAreAllKeptOnceAfterTheir200s) {
  start();
  constexpr int kClients = 8, kBatches = 25, kEvents = 40;
  std::atomic<int> acknowledged{0}, bad_answers{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < kClients; ++t)
    clients.emplace_back([&, t] {
      const int fd = connect_to(port);
      for (int b = 0; b < kBatches; ++b) {
        const std::string body = batch("client-" + std::to_string(t), b * kEvents, kEvents);
        for (int copy = 0; copy < (b % 5 == 0 ? 2 : 1); ++copy) {
          if (!send_all(fd, signed_post(body))) return;
          const Answer a = read_answer(fd);
          const nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
          if (a.status == 200 && j.is_object() && j.value("batch", "") == hmac_sha256_hex(kCollectorSecret, body) &&
              j.value("kept", -1) == kEvents)
            acknowledged += kEvents;
          else
            ++bad_answers;
        }
      }
      ::close(fd);
    });
  for (auto& c : clients) c.join();
  EXPECT_EQ(bad_answers.load(), 0);
  const std::vector<std::string> records = store.records();
  const std::set<std::string> unique(records.begin(), records.end());
  EXPECT_EQ(store.count(), kClients * kBatches * kEvents) << "every acknowledged event is on disk";
  EXPECT_EQ(unique.size(), records.size()) << "and each once";
  EXPECT_EQ(acknowledged.load(), kClients * (kBatches + kBatches / 5) * kEvents);
}

// Requests the collector must refuse on their head alone. The body is never sent: an answer at all
// shows that the collector did not wait to read it.
TEST_F(CollectorServerTest, BadRequestsAreRefusedBeforeTheBodyIsRead) {
  CollectorLimits limits;
  limits.max_body_bytes = 64 * 1024;
  limits.max_head_bytes = 4096;
  start(limits);
  const std::string good_signature = "X-Bayline-Signature: sha256=" + std::string(64, 'a') + "\r\n";
  struct Case {
    const char* name;
    std::string head;
    int status;
  };
  const Case cases[] = {
      {"oversized", "POST /collect HTTP/1.1\r\n" + good_signature + "Content-Length: 600000000\r\n\r\n", 413},
      {"unsigned", "POST /collect HTTP/1.1\r\nContent-Length: 1000\r\n\r\n", 401},
      {"empty signature", "POST /collect HTTP/1.1\r\nX-Bayline-Signature: sha256=\r\nContent-Length: 1000\r\n\r\n", 401},
      {"truncated signature",
       "POST /collect HTTP/1.1\r\nX-Bayline-Signature: sha256=" + std::string(63, 'a') + "\r\nContent-Length: 9\r\n\r\n",
       401},
      {"no length", "POST /collect HTTP/1.1\r\n" + good_signature + "Transfer-Encoding: chunked\r\n\r\n", 411},
      {"a length past 64 bits", "POST /collect HTTP/1.1\r\n" + good_signature + "Content-Length: 99999999999999999999\r\n\r\n", 400},
      {"a head without end", "POST /collect HTTP/1.1\r\nX-Pad: " + std::string(8000, 'p'), 431},
      {"another address", "POST /other HTTP/1.1\r\nContent-Length: 5\r\n\r\n", 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = connect_to(port);
    send_all(fd, c.head);
    const Answer a = read_answer(fd);
    EXPECT_EQ(a.status, c.status);
    ::close(fd);
  }
  EXPECT_EQ(store.count(), 0);
  // A wrong signature on a whole body is read and checked: 401, nothing kept.
  const std::string body = batch("s", 1, 3);
  const int fd = connect_to(port);
  send_all(fd, "POST /collect HTTP/1.1\r\n" + good_signature + "Content-Length: " + std::to_string(body.size()) +
                   "\r\n\r\n" + body);
  EXPECT_EQ(read_answer(fd).status, 401);
  ::close(fd);
}

// Forty clients drip a request's head a byte every 100 ms, more than a pool of workers would
// hold. A good batch on a new connection is answered meanwhile, and the drippers are cut off once
// their head time is up.
TEST_F(CollectorServerTest, SlowClientsDoNotDelayAGoodBatchAndAreCutOff) {
  CollectorLimits limits;
  limits.head_seconds = 1.0;
  start(limits);
  std::vector<int> slow;
  for (int k = 0; k < 40; ++k) slow.push_back(connect_to(port, 5));
  const std::string head = "POST /collect HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: abcdefghijklmnopqrstuvwxyz";
  std::atomic<bool> dripping{true};
  std::thread drip([&] {
    for (std::size_t k = 0; k < head.size() && dripping; ++k) {
      for (int fd : slow) ::send(fd, &head[k], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const int fd = connect_to(port, 5);
  const std::string body = batch("good", 1, 10);
  ASSERT_TRUE(send_all(fd, signed_post(body)));
  EXPECT_EQ(read_answer(fd).status, 200) << "answered while forty slow clients are connected";
  ::close(fd);

  // Past the head time (1 s) every dripper's connection has been closed by the collector.
  int closed = 0;
  for (int s : slow) {
    char c;
    const ssize_t n = ::recv(s, &c, 1, 0);  // within the 5 s receive limit
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ++closed;
  }
  dripping = false;
  drip.join();
  for (int s : slow) ::close(s);
  EXPECT_EQ(closed, int(slow.size()));
  EXPECT_EQ(store.count(), 10);
}

// An outbox of long records (100 events of 3 KB, more than the collector takes in one body) goes
// in several smaller batches, and the real collector keeps them all.
TEST_F(CollectorServerTest, LongRecordsGoInBatchesTheCollectorTakes) {
  start();
  log_set_quiet(true);
  test::TempFolder data;
  Analytics a(data.path(), AnalyticsKeys{"game", kCollectorSecret});
  a.initialize();
  for (int k = 0; k < 100; ++k) ASSERT_TRUE(a.progression(ProgressionStatus::Fail, std::string(3000, 'p'), k));
  HttpClient http;
  DeliveryConfig config;
  config.collector_url = "http://127.0.0.1:" + std::to_string(port) + "/collect";
  AnalyticsDelivery d(a, http, config);
  double now = 0.0;
  const bool all = test::pump(
      [&] {
        http.poll();
        d.poll(now += 0.05);
      },
      [&] { return a.events().empty() && d.in_flight_events() == 0; });
  log_set_quiet(false);
  ASSERT_TRUE(all) << d.last_error();
  EXPECT_EQ(store.count(), 100);
  EXPECT_EQ(d.failures_in_a_row(), 0);
  EXPECT_GT(d.batches_sent(), 2u);
}

}  // namespace
}  // namespace bl
