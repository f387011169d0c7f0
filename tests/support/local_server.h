// Local servers for network tests, all on 127.0.0.1 and a port the system picks:
//   LocalServer     a cpp-httplib server with the routes a test gives it, on its own threads
//   SilentServer    a port that takes connections and never answers (the listen queue holds them)
//   refused_port()  a port with nothing listening: connecting is refused at once
// And pump(): polls an HttpClient (and whatever else) until a condition holds, with a generous
// safety limit so a broken test fails instead of hanging.
#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace bl::test {

class LocalServer {
 public:
  // `port` 0: any free port.
  explicit LocalServer(const std::function<void(httplib::Server&)>& routes, int port = 0) {
    routes(server_);
    port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    server_.stop();
    thread_.join();
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

namespace detail {
inline int bound_socket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}
}  // namespace detail

class SilentServer {
 public:
  SilentServer() {
    fd_ = detail::bound_socket(port_);
    ::listen(fd_, 16);
  }
  ~SilentServer() { ::close(fd_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

inline int refused_port() {
  int port = 0;
  ::close(detail::bound_socket(port));
  return port;
}

// Calls `step` until `done` holds; false when it never did within `limit_seconds` of real time.
inline bool pump(const std::function<void()>& step, const std::function<bool()>& done, double limit_seconds = 10.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    step();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

}  // namespace bl::test
