// The analytics collector under load, measured from outside as the game's players meet it:
//
//   bench_collector_bench [--clients N] [--seconds S] [--drippers D] [--hostile-mb M] [--collector PATH]
//
// Starts build/bayline-collector (or the collector at PATH, to compare builds) on 127.0.0.1 with a fresh database and prints:
//   load      N threads posting signed batches of 100 events for S seconds: events a second that
//             were acknowledged, latency of the answers (median, 99th centile, worst), and how
//             many acknowledged events the database does not hold afterwards (must be 0);
//   drip      D connections sending a byte a second while one good batch is posted: its latency;
//   hostile   one unsigned and one oversized POST announcing M MB and sending as much as the
//             collector reads: the collector's peak resident memory (VmHWM) before and after.
// Everything stays on loopback; every loop is bounded in count and time.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/hmac_sha256.h"

// Runs one collector process through three phases in a fixed order and prints figures for each.
// main spawns it with start_collector, learns its port from the first line it prints, and stops it
// at the end. In the load and drip phases a request goes from batch to post, which signs it, then
// through send_all and read_answer. The phases share one process and one database, so the memory
// peak read before the last phase already includes what the first two caused.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// Handed to the child in its environment and used by post for signing, so both sides work with the
// same key.
const std::string kSecret = "bench-secret";

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The caller owns the returned descriptor and must close it; -1 means the connection failed and
// nothing is left open.
int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(std::uint16_t(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  // The limit applies to each single recv or send, not to a whole exchange. A timeout shows up as
  // n <= 0, which send_all and read_answer treat as failure.
  timeval tv{20, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  return fd;
}

bool send_all(int fd, const std::string& s) {
  std::size_t sent = 0;
  while (sent < s.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the collector into an error return; otherwise SIGPIPE would end the bench.
    const ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += std::size_t(n);
  }
  return true;
}

// Reads one answer (status line, headers, Content-Length body); the status, or 0.
int read_answer(int fd, std::string& body) {
  std::string in;
  char buf[4096];
  std::size_t head_end = std::string::npos;
  // One recv can end in the middle of the headers or run on into the body, so the whole buffer is
  // searched again after each read. Headers that never end are given up after about 64 KiB.
  while ((head_end = in.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0 || in.size() > 65536) return 0;
    in.append(buf, std::size_t(n));
  }
  // The code starts after the nine characters of "HTTP/1.1 ", so "HTTP/1.1 200 OK" gives 200. A
  // shorter line gives 0, the same as no answer.
  const int status = in.size() > 12 ? std::atoi(in.c_str() + 9) : 0;
  std::size_t length = 0;
  const std::size_t cl = in.find("Content-Length:");
  // 15 is the length of "Content-Length:", and strtoul skips the space after it. A match beyond
  // head_end would be body text and is ignored. Without the header the length stays 0 and no more
  // is read.
  if (cl != std::string::npos && cl < head_end) length = std::strtoul(in.c_str() + cl + 15, nullptr, 10);
  body = in.substr(head_end + 4);
  while (body.size() < length) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return 0;
    body.append(buf, std::size_t(n));
  }
  return status;
}

// One JSON object per line, with consecutive sequences: first 101 and count 100 give 101 to 200.
std::string batch(const std::string& session, std::uint64_t first, int count) {
  std::string body;
  for (int k = 0; k < count; ++k)
    body += R"({"sequence":)" + std::to_string(first + std::uint64_t(k)) + R"(,"session":")" + session +
            R"(","status":"Fail","progression":"LevelFail","time":"2026-01-01T00:00:00Z"})" + "\n";
  return body;
}

// The signature covers the exact bytes of body, so any change to the body has to come before this
// call.
std::string post(const std::string& body, bool keep_alive = true) {
  return "POST /collect HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-ndjson\r\n"
         "X-Bayline-Signature: sha256=" +
         bl::hmac_sha256_hex(kSecret, body) + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         (keep_alive ? "" : "Connection: close\r\n") + "\r\n" + body;
}

// VmHWM is a high-water mark in kB that does not drop when memory is freed. Returns -1 if the
// process or the line cannot be found.
long vm_hwm_kb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// A pid of -1 or a port of 0 marks a failed start; main checks both.
struct Collector {
  pid_t pid = -1;
  int port = 0;
};

Collector start_collector(const std::string& binary, const std::string& db) {
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_adddup2(&io, out[1], 1);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  // Must come before the spawn, because the child receives a copy of environ as it is at that
  // moment.
  setenv("BAYLINE_ANALYTICS_SECRET", kSecret.c_str(), 1);
  const char* argv[] = {binary.c_str(), "--port", "0", "--db", db.c_str(), nullptr};
  Collector c;
  if (posix_spawn(&c.pid, binary.c_str(), &io, nullptr, const_cast<char**>(argv), environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&io);
  ::close(out[1]);
  // The parent's write end is already closed here, so a child that exits without printing gives
  // end of file and not an endless wait. Reading byte by byte stops exactly at the newline.
  std::string line;
  char ch = 0;
  while (line.size() < 200 && ::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
  ::close(out[0]);
  const std::size_t colon = line.rfind(':');
  if (colon != std::string::npos) c.port = std::atoi(line.c_str() + colon + 1);
  return c;
}

// Stands for 100 consecutive sequences from first on; kept_of and the totals in main depend on
// that size.
struct Acknowledged {
  std::string session;
  std::uint64_t first;
};

// How many of the acknowledged batches' events the database holds.
long long kept_of(const std::string& db, const std::vector<Acknowledged>& batches) {
  sqlite3* h = nullptr;
  long long n = 0;
  sqlite3_stmt* q = nullptr;
  // Opened read-only, as the collector is still running. If opening or preparing fails the count
  // stays 0, and every acknowledged event is reported as lost.
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM events WHERE session = ? AND sequence BETWEEN ? AND ?", -1, &q,
                         nullptr) == SQLITE_OK) {
    for (const Acknowledged& b : batches) {
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(q);
      sqlite3_bind_text(q, 1, b.session.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(q, 2, sqlite3_int64(b.first));
      // BETWEEN includes both ends, so first 101 needs 200 as its upper bound.
      sqlite3_bind_int64(q, 3, sqlite3_int64(b.first + 99));
      if (sqlite3_step(q) == SQLITE_ROW) n += sqlite3_column_int64(q, 0);
    }
  }
  sqlite3_finalize(q);
  sqlite3_close(h);
  return n;
}

// Takes a copy, so sorting leaves the caller's order alone. With 10 samples, p 0.5 picks index 5,
// and p 1.0 would give index 10, which is held to 9, the worst.
double centile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

// One good batch on a fresh connection: its latency in seconds, or -1 when it was not answered.
double one_good_batch(int port, const std::string& session) {
  const auto t0 = Clock::now();
  const int fd = connect_to(port);
  if (fd < 0) return -1.0;
  std::string body;
  // The measured time includes connecting, building and signing. Only status 200 counts here,
  // whereas the load phase looks at the answer's text.
  const bool ok = send_all(fd, post(batch(session, 1, 100), false)) && read_answer(fd, body) == 200;
  ::close(fd);
  return ok ? since(t0) : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 16, drippers = 40, hostile_mb = 600;
  double seconds = 5.0;
  std::string binary = BAYLINE_COLLECTOR;
  // Flags are read in pairs: an unknown flag is skipped along with its value, and a last flag
  // without a value is ignored. Numbers are clamped, so --clients 1000 runs 256.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--clients") clients = std::clamp(std::atoi(argv[i + 1]), 1, 256);
    else if (flag == "--seconds") seconds = std::clamp(std::atof(argv[i + 1]), 0.5, 60.0);
    else if (flag == "--drippers") drippers = std::clamp(std::atoi(argv[i + 1]), 0, 200);
    else if (flag == "--hostile-mb") hostile_mb = std::clamp(std::atoi(argv[i + 1]), 1, 2000);
    else if (flag == "--collector") binary = argv[i + 1];
  }
  // The process id in the name keeps runs at the same time apart.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("collector-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "events.sqlite3").string();
  Collector c = start_collector(binary, db);
  if (c.pid <= 0 || c.port <= 0) {
    std::fprintf(stderr, "cannot start %s\n", binary.c_str());
    return 1;
  }

  // load
  std::mutex m;
  std::vector<double> latencies;
  std::vector<Acknowledged> acknowledged;
  std::vector<std::thread> threads;
  const auto t0 = Clock::now();
  for (int t = 0; t < clients; ++t)
    threads.emplace_back([&, t] {
      // Each thread has its own session, so equal sequences from different threads remain distinct
      // events.
      const std::string session = "bench-" + std::to_string(t);
      std::vector<double> mine;
      std::vector<Acknowledged> acks;
      int fd = connect_to(c.port);
      // seq also moves on after a failure, so an unanswered batch is never sent again. It is not
      // counted as acknowledged, even if the database holds it.
      for (std::uint64_t seq = 1; fd >= 0 && since(t0) < seconds && seq < 10'000'000; seq += 100) {
        const auto s0 = Clock::now();
        std::string answer;
        if (!send_all(fd, post(batch(session, seq, 100))) || read_answer(fd, answer) == 0) {
          ::close(fd);
          fd = connect_to(c.port);
          continue;
        }
        // Any answer with a status is timed, whether or not it acknowledges the batch.
        mine.push_back(since(s0));
        // Two forms of answer count as an acknowledgement: a body containing "kept" in quotes, or
        // one that begins with stored.
        if (answer.find("\"kept\"") != std::string::npos || answer.rfind("stored", 0) == 0) acks.push_back({session, seq});
      }
      if (fd >= 0) ::close(fd);
      // Results are gathered per thread and merged once at the end, so threads do not wait on this
      // lock while measuring.
      std::lock_guard<std::mutex> lock(m);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
      acknowledged.insert(acknowledged.end(), acks.begin(), acks.end());
    });
  for (auto& t : threads) t.join();
  // Taken before the pause below, which therefore does not lower the events per second.
  const double elapsed = since(t0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const long long acked = 100LL * (long long)acknowledged.size();
  const long long kept = kept_of(db, acknowledged);
  std::printf("load      %d clients, %.1f s: %.0f acknowledged events/s; latency median %.1f ms, p99 %.1f ms, worst %.1f ms;"
              " acknowledged %lld, kept %lld, lost %lld\n",
              clients, elapsed, double(acked) / elapsed, centile(latencies, 0.5) * 1e3, centile(latencies, 0.99) * 1e3,
              centile(latencies, 1.0) * 1e3, acked, kept, acked - kept);

  // drip
  std::vector<int> slow;
  for (int k = 0; k < drippers; ++k)
    if (const int fd = connect_to(c.port); fd >= 0) slow.push_back(fd);
  std::atomic<bool> dripping{true};
  std::thread drip([&] {
    const std::string head = "POST /collect HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    // At most 30 of the head's 49 characters go out, so the blank line that ends the headers never
    // arrives and these requests stay unfinished.
    for (std::size_t k = 0; k < 30 && dripping; ++k) {
      for (int fd : slow) ::send(fd, head.data() + std::min(k, head.size() - 1), 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      // The second's wait is split into tenths, so join returns soon after dripping is cleared.
      for (int w = 0; w < 10 && dripping; ++w) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // Long enough for the first bytes to be on their way on the slow connections before the good
  // batch is timed.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const double good = one_good_batch(c.port, "drip-good");
  dripping = false;
  // The thread must have ended before its descriptors are closed, or it could send on a closed or
  // reused number.
  drip.join();
  for (int fd : slow) ::close(fd);
  if (good < 0) std::printf("drip      %d slow connections: the good batch was not answered within 20 s\n", drippers);
  else std::printf("drip      %d slow connections: a good batch answered in %.1f ms\n", drippers, good * 1e3);

  // hostile
  const long before = vm_hwm_kb(c.pid);
  const auto hostile = [&](const char* name, const std::string& head) {
    const int fd = connect_to(c.port);
    if (fd < 0) return;
    // Replaces the 20 s limits of connect_to, so a collector that stops reading without closing
    // ends the sending after about 2 s.
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const auto h0 = Clock::now();
    send_all(fd, head);
    // Chunks of 1 MiB make sent_mb a direct count; a chunk sent only in part is not counted.
    const std::string chunk(1 << 20, 'x');
    long long sent_mb = 0;
    while (sent_mb < hostile_mb && since(h0) < 60.0 && send_all(fd, chunk)) ++sent_mb;
    std::string body;
    // Still read after sending has failed, since the collector may answer before taking the whole
    // body. 0 means no complete answer came.
    const int status = read_answer(fd, body);
    ::close(fd);
    std::printf("hostile   %s announcing %d MB: %lld MB taken, answer %d after %.1f s; peak resident %ld kB\n", name,
                hostile_mb, sent_mb, status, since(h0), vm_hwm_kb(c.pid));
  };
  // Shifting by 20 turns MiB into bytes: 600 becomes 629145600.
  const std::string length = std::to_string(std::size_t(hostile_mb) << 20);
  std::printf("hostile   peak resident before: %ld kB\n", before);
  hostile("unsigned", "POST /collect HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + length + "\r\n\r\n");
  // The signature has the 64 characters of a SHA-256 in hex but is not computed from the body.
  hostile("signed-looking oversized",
          "POST /collect HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Bayline-Signature: sha256=" + std::string(64, 'a') +
              "\r\nContent-Length: " + length + "\r\n\r\n");

  ::kill(c.pid, SIGTERM);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  // Comes after waitpid, so the collector has exited before its database is deleted.
  std::filesystem::remove_all(dir);
  return 0;
}
