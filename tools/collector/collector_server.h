// The collector's HTTP side: POST /collect on one address, each connection on a thread of its
// own, the store (collector_store.h) behind it.
//
// It answers the internet, so nothing a client sends may cost much:
//   - a request's head (request line and headers) must come whole within head_seconds and fit in
//     max_head_bytes (431 beyond); a connection that sends nothing for idle_seconds is closed;
//   - the body must be announced with Content-Length (411 without) and fit in max_body_bytes
//     (413 beyond); a missing or malformed X-Bayline-Signature is answered 401: both before a
//     byte of the body is read, and the connection is closed after such an answer;
//   - the body itself must arrive within body_seconds;
//   - at most max_connections at once; a connection past that is answered 503 and closed.
// So a client dripping a byte a second holds one mostly idle thread for head_seconds at most,
// and a good batch is answered as soon as its commit is done, whatever else is connected.
#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "collector/collector_store.h"

namespace bl {

struct CollectorLimits {
  // The game sends at most 100 events a batch, each line well under 1 KiB (a progression name
  // is short): 256 KiB leaves room and is still nothing to hold in memory.
  std::size_t max_body_bytes = 256 * 1024;
  std::size_t max_head_bytes = 16 * 1024;
  double head_seconds = 5.0;
  double body_seconds = 10.0;
  double idle_seconds = 5.0;
  int max_connections = 256;
  int max_requests_per_connection = 1000;
};

class CollectorServer {
 public:
  CollectorServer(CollectorStore& store, CollectorLimits limits = {});
  ~CollectorServer();
  CollectorServer(const CollectorServer&) = delete;
  CollectorServer& operator=(const CollectorServer&) = delete;

  // Binds `host` (an IPv4 address) and `port` (0: any free port); the port bound, or -1.
  int bind(const std::string& host, int port);
  // Accepts connections until stop(); returns once every connection's thread has ended.
  void run();
  // From any thread or a signal handler: run() returns soon after.
  void stop();

  // Each request's outcome goes to stderr unless this is off (tests).
  void set_logging(bool on) { logging_ = on; }

 private:
  struct Connection;
  void serve(int fd);
  void log(int status, const std::string& message);

  CollectorStore& store_;
  CollectorLimits limits_;
  int listen_fd_ = -1;
  int wake_fd_ = -1;  // an eventfd: readable once stop() was called
  std::atomic<int> live_{0};
  bool logging_ = true;
  std::mutex log_lock_;
};

}  // namespace bl
