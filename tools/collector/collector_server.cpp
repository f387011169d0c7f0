/*
 * Answers HTTP/1.1 requests over plain sockets, with one detached thread to each admitted
 * connection. run() polls the listening socket together with an eventfd and hands each admitted
 * socket to serve(), which reads a head, judges it, takes exactly the announced body, passes body
 * and signature to the store and writes the store's result back. Every wait on a connection goes
 * through Connection::wait, so a deadline or stop() ends it. Bytes received but not yet used carry
 * over to the connection's next request. bind() must succeed before run(), and the object must
 * outlive its threads, which use its members.
 */
#include "collector/collector_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <nlohmann/json.hpp>

// Sections:
//   a connection: reading against a deadline, writing an answer
//   one request's head
//   CollectorServer: bind, run, stop, serve

namespace bl {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
  // The cast is needed because a double duration does not convert to the clock's integer ticks by
  // itself; with nanosecond ticks, 0.5 becomes 500,000,000.
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    // A status not listed above goes out with its own number but this phrase, so a new status
    // needs a case here.
    default: return "Internal Server Error";
  }
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Setting bit 0x20 folds ASCII case: 'A' (0x41) becomes 'a' (0x61), while '-' (0x2D)
           // has the bit already and stays as it is.
           return (x | 0x20) == (y | 0x20);
         });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// a connection
// ------------------------------------------------------------------------------------------------

struct CollectorServer::Connection {
  // Owned by the connection, but there is no destructor to close it: each way out of serve() has
  // to close it, directly or through close_gently().
  int fd = -1;
  int wake_fd = -1;
  std::string in;  // bytes received and not yet used

  // Waits until `fd` is ready for `events` or the deadline passes; false on the deadline, on
  // stop() and on a broken connection.
  bool wait(short events, Clock::time_point deadline) const {
    for (;;) {
      // Worked out afresh on each round, so wake-ups and interrupted polls do not extend the
      // deadline. Less than a whole millisecond left rounds down to 0 and counts as expired.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p[2] = {{fd, events, 0}, {wake_fd, POLLIN, 0}};
      // One poll lasts a second at most: with 5000 ms left it sleeps up to 1000 ms, then the loop
      // looks at the clock again.
      const int n = ::poll(p, 2, int(std::min<long long>(left, 1000)));
      if (n < 0 && errno != EINTR) return false;
      if (n <= 0) continue;
      // Tested before the socket, so stop() wins even when data is ready.
      if (p[1].revents) return false;
      // Tested before the error flags, so bytes that arrived just ahead of a hang-up can still be
      // read.
      if (p[0].revents & events) return true;
      if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
  }

  // Appends what has arrived, waiting for it until the deadline; false when nothing more comes.
  bool read_more(Clock::time_point deadline, std::size_t at_most) {
    // `at_most` must be above 0: a recv of 0 bytes returns 0, which is taken below for the client
    // having closed.
    if (!wait(POLLIN, deadline)) return false;
    char buf[16384];
    const ssize_t n = ::recv(fd, buf, std::min(sizeof buf, at_most), 0);
    if (n <= 0) return false;
    in.append(buf, std::size_t(n));
    return true;
  }

  bool send_all(std::string_view s) const {
    // One deadline for the whole text, not for each send, so a client that reads slowly cannot
    // renew it.
    const auto deadline = after(5.0);
    while (!s.empty()) {
      if (!wait(POLLOUT, deadline)) return false;
      // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
      // end the process. MSG_DONTWAIT lets a full socket buffer lead back to wait() and its
      // deadline.
      const ssize_t n = ::send(fd, s.data(), s.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return false;
      // A send may take only part of the text; the rest goes out on the next round.
      s.remove_prefix(std::size_t(n));
    }
    return true;
  }

  bool answer(int status, const std::string& body, bool keep_alive) const {
    // Content-Length tells the client where the answer ends, which it needs when the connection
    // stays open for another request.
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
                      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                      (keep_alive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
    out += body;
    return send_all(out);
  }

  // Closing with unread bytes waiting makes the system reset the connection, and the client may
  // lose the answer with it: say we are done, let a little more arrive (bounded), then close.
  void close_gently() {
    ::shutdown(fd, SHUT_WR);
    const auto deadline = after(0.5);
    std::size_t drained = 0;
    char buf[16384];
    // Both bounds matter: the time limit ends a silent client, the byte limit one that keeps
    // sending. The total is checked before each recv, so it can pass 1 MiB by less than one
    // buffer.
    while (drained < 1024 * 1024 && wait(POLLIN, deadline)) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      drained += std::size_t(n);
    }
    ::close(fd);
    fd = -1;
  }
};

// ------------------------------------------------------------------------------------------------
// one request's head
// ------------------------------------------------------------------------------------------------

namespace {

// The views point into the text given to parse_head, here the connection's buffer, and are dead
// once that buffer is changed.
struct Head {
  std::string_view method, target, version;
  std::optional<std::string_view> content_length, signature;
  bool chunked = false, close = false, expect_continue = false, malformed = false;
};

Head parse_head(std::string_view head) {
  // Expects the head with the line end of its last line but without the blank line. For "POST
  // /collect HTTP/1.1\r\n", eol is 22 and the size 24, so the field loop does not run.
  Head h;
  std::size_t eol = head.find("\r\n");
  const std::string_view line = head.substr(0, eol);
  // The first and last space cut the line in three; if they are the same one, or there is none, a
  // part is missing.
  const std::size_t s1 = line.find(' '), s2 = line.rfind(' ');
  if (s1 == std::string_view::npos || s2 == s1) {
    h.malformed = true;
    return h;
  }
  h.method = line.substr(0, s1);
  h.target = line.substr(s1 + 1, s2 - s1 - 1);
  h.version = line.substr(s2 + 1);
  // HTTP/1.1 keeps a connection open unless told otherwise; any other version closes unless a
  // Connection field below asks for keep-alive.
  h.close = h.version != "HTTP/1.1";
  while (eol != std::string_view::npos && eol + 2 < head.size()) {
    const std::size_t start = eol + 2;
    eol = head.find("\r\n", start);
    const std::string_view field = head.substr(start, eol == std::string_view::npos ? eol : eol - start);
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) {
      h.malformed = true;
      return h;
    }
    const std::string_view name = field.substr(0, colon), value = trim(field.substr(colon + 1));
    if (iequals(name, "Content-Length")) {
      // Compared as text: "12" given twice passes, "12" with "13" is malformed, and so is "12"
      // with "012".
      if (h.content_length && *h.content_length != value) h.malformed = true;  // two lengths: which body?
      h.content_length = value;
    } else if (iequals(name, "Transfer-Encoding")) {
      // Set whatever the field's value is, since serve() takes only bodies with a stated length
      // and answers 411 to the rest.
      h.chunked = true;
    } else if (iequals(name, "X-Bayline-Signature")) {
      h.signature = value;
    } else if (iequals(name, "Connection")) {
      if (iequals(value, "close")) h.close = true;
      else if (iequals(value, "keep-alive")) h.close = false;
    } else if (iequals(name, "Expect")) {
      h.expect_continue = iequals(value, "100-continue");
    }
  }
  return h;
}

// A Content-Length of digits only, and at most 18 of them (no overflow).
std::optional<std::size_t> length_of(std::string_view v) {
  if (v.empty() || v.size() > 18) return std::nullopt;
  std::size_t n = 0;
  for (const char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    // "42" gives 4, then 4 * 10 + 2 = 42. Signs and spaces inside the number have already been
    // turned away by the digit test.
    n = n * 10 + std::size_t(c - '0');
  }
  return n;
}

std::string error_body(const std::string& why) { return nlohmann::json{{"error", why}}.dump(); }

}  // namespace

// ------------------------------------------------------------------------------------------------
// CollectorServer
// ------------------------------------------------------------------------------------------------

CollectorServer::CollectorServer(CollectorStore& store, CollectorLimits limits) : store_(store), limits_(limits) {
  // Non-blocking, so the write in stop() cannot hang a signal handler.
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CollectorServer::~CollectorServer() {
  // The order matters: connection threads poll wake_fd_, so the descriptors are closed only after
  // the wait for those threads, which lasts about ten seconds at most.
  stop();
  // Connection threads hold `this`: wait for the last (each ends within a second of stop()).
  for (int k = 0; k < 1000 && live_.load() > 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (listen_fd_ >= 0) ::close(listen_fd_);
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

int CollectorServer::bind(const std::string& host, int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(std::uint16_t(port));
  // Checked before the socket is created, so a bad address or port leaves nothing to close.
  if (port < 0 || port > 65535 || ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return -1;
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 128) != 0) {
    if (listen_fd_ >= 0) ::close(listen_fd_);
    listen_fd_ = -1;
    return -1;
  }
  // With port 0 the system chose the port, so it is read back from the socket.
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

void CollectorServer::stop() {
  // Nothing reads the eventfd, so its count stays above 0 and wakes run() and every connection's
  // wait(), not just the first to look. It also means that run() cannot be started again after
  // stop().
  const std::uint64_t one = 1;
  if (wake_fd_ >= 0) [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);  // signal-safe
}

void CollectorServer::run() {
  if (listen_fd_ < 0) return;
  for (;;) {
    pollfd p[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0 && errno != EINTR) break;
    if (p[1].revents) break;
    // Also reached after an interrupted poll, where revents are still the zeros set above.
    if (!(p[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors or memory: give the connections a moment to end rather than spin.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    // Only this thread raises live_, so the count cannot grow between this test and the increment.
    if (live_.load() >= limits_.max_connections) {
      static const std::string busy = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      // Sent without waiting, because a client that does not read must not hold up the accept
      // loop.
      [[maybe_unused]] const ssize_t n = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      ::close(fd);
      continue;
    }
    // Counted before the thread starts: counted inside it, a new connection could be missed by the
    // limit above or by the wait at the end of run().
    ++live_;
    try {
      std::thread([this, fd] {
        serve(fd);
        --live_;
      }).detach();
    } catch (const std::system_error&) {  // no thread to be had: this client tries again later
      --live_;
      ::close(fd);
    }
  }
  for (int k = 0; k < 1000 && live_.load() > 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void CollectorServer::log(int status, const std::string& message) {
  if (!logging_) return;
  // Connection threads log at the same time; the lock keeps their lines apart.
  std::lock_guard<std::mutex> lock(log_lock_);
  std::fprintf(stderr, "bayline-collector: %d %s\n", status, message.c_str());
}

void CollectorServer::serve(int fd) {
  Connection c{fd, wake_fd_, {}};
  // Refusals close the connection because the body may be unread, and its bytes would otherwise be
  // taken for the next request's head.
  const auto refuse = [&](int status, const std::string& why) {
    log(status, why);
    c.answer(status, error_body(why), false);
    c.close_gently();
  };
  for (int served = 0; served < limits_.max_requests_per_connection; ++served) {
    // The head: its first byte within the idle time, all of it within the head time after that.
    if (c.in.empty() && !c.read_more(after(limits_.idle_seconds), limits_.max_head_bytes)) break;
    const auto head_deadline = after(limits_.head_seconds);
    std::size_t head_end;
    while ((head_end = c.in.find("\r\n\r\n")) == std::string::npos) {
      // Tested before reading, which also keeps the room passed to read_more above 0.
      if (c.in.size() >= limits_.max_head_bytes) return refuse(431, "the request's head is too large");
      if (!c.read_more(head_deadline, limits_.max_head_bytes - c.in.size())) {
        if (!c.in.empty()) log(408, "the request's head did not come in time");
        ::close(c.fd);
        return;
      }
    }
    if (head_end + 4 > limits_.max_head_bytes) return refuse(431, "the request's head is too large");
    // Keeps the "\r\n" of the last field and drops the blank line, as parse_head expects.
    const Head h = parse_head(std::string_view(c.in).substr(0, head_end + 2));
    if (h.malformed) return refuse(400, "the request's head is not HTTP");
    if (h.target != "/collect") return refuse(404, "no such address");
    if (h.method != "POST") return refuse(405, "only POST is taken here");
    if (h.chunked || !h.content_length) return refuse(411, "the body's length must be given");
    const std::optional<std::size_t> length = length_of(*h.content_length);
    if (!length) return refuse(400, "the body's length is not a number");
    if (*length > limits_.max_body_bytes)
      return refuse(413, "a batch is at most " + std::to_string(limits_.max_body_bytes) + " bytes");
    if (!h.signature || !signature_header_well_formed(*h.signature))
      return refuse(401, "the batch's signature is missing or malformed");
    // Copied because h's views point into c.in, which is erased below.
    const std::string signature(*h.signature);
    // The last request allowed is answered with "Connection: close": with a limit of 1000, that is
    // the one where served is 999.
    const bool keep_alive = !h.close && served + 1 < limits_.max_requests_per_connection;
    // Sent only after every check of the head, so a client that waits for it does not send a body
    // that would be refused.
    if (h.expect_continue && !c.send_all("HTTP/1.1 100 Continue\r\n\r\n")) break;

    c.in.erase(0, head_end + 4);
    const auto body_deadline = after(limits_.body_seconds);
    // Part of the body may have come with the head. Only the missing bytes are asked for, so this
    // never reads into the next request.
    while (c.in.size() < *length)
      if (!c.read_more(body_deadline, *length - c.in.size())) {
        log(408, "the batch's body did not come in time");
        ::close(c.fd);
        return;
      }
    const std::string body = c.in.substr(0, *length);
    // What is left, if anything, is the start of a request the client sent without waiting for
    // this answer.
    c.in.erase(0, *length);
    const BatchResult r = store_.receive(body, signature);
    log(r.status, r.message);
    if (!c.answer(r.status, r.answer_body(), keep_alive) || !keep_alive) break;
  }
  if (c.fd >= 0) c.close_gently();
}

}  // namespace bl
