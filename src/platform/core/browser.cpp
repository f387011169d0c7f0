#include <SDL2/SDL_misc.h>

#include "platform/core/browser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"

extern char** environ;

namespace bl {

namespace {

constexpr std::size_t kMaxUrl = 2048;

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    char c = s[k];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[k]) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The check.
bool web_address_allowed(std::string_view url, std::string& why) {
  if (url.empty()) {
    why = "the address is empty";
    return false;
  }
  if (url.size() > kMaxUrl) {
    why = "the address is longer than 2048 characters";
    return false;
  }
  for (const char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      why = "the address holds a space or a control character";
      return false;
    }
  }
  std::size_t rest = 0;
  if (starts_with_nocase(url, "https://")) rest = 8;
  else if (starts_with_nocase(url, "http://")) rest = 7;
  else {
    why = "only http and https addresses are opened";
    return false;
  }
  const std::string_view host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  if (host.empty() || host.front() == ':') {
    why = "the address names no host";
    return false;
  }
  return true;
}

std::string find_on_path(std::string_view name, std::string_view path) {
  while (true) {
    const std::size_t colon = path.find(':');
    std::string_view dir = path.substr(0, colon);
    if (dir.empty()) dir = ".";  // an empty entry is the current folder, as the shell has it
    std::string candidate(dir);
    candidate += '/';
    candidate += name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    path.remove_prefix(colon + 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Starting xdg-open.
bool open_in_browser(std::string_view url) {
  std::string why;
  if (!web_address_allowed(url, why)) {
    log_warn("open url: refused (%s)", why.c_str());
    return false;
  }
#if defined(__ANDROID__)
  // A phone has no xdg-open; the system's own handler of web addresses opens it.
  const std::string checked(url);
  if (SDL_OpenURL(checked.c_str()) != 0) {
    log_warn("open url: the browser could not be started (%s)", SDL_GetError());
    return false;
  }
  log_info("open url: %s", checked.c_str());
  return true;
#endif
  const char* path_env = std::getenv("PATH");
  const std::string program = find_on_path("xdg-open", path_env ? path_env : "/usr/local/bin:/usr/bin:/bin");
  if (program.empty()) {
    log_warn("open url: xdg-open is not installed (package xdg-utils); the address was %.*s", int(url.size()),
             url.data());
    return false;
  }
  // Everything the child needs is made here: between fork and exec a threaded process may only
  // make the calls that are safe in a signal handler (no allocation, no PATH search).
  const std::string address(url);
  char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};

  const pid_t middle = fork();
  if (middle < 0) {
    log_warn("open url: the browser could not be started (%s)", std::strerror(errno));
    return false;
  }
  if (middle == 0) {
    // The middle process: start the opener in a session of its own and leave at once, so init
    // adopts it and reaps it whenever it ends.
    setsid();
    const pid_t opener = fork();
    if (opener == 0) {
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (null > STDERR_FILENO) close(null);
      }
      execve(program.c_str(), argv, environ);
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    log_warn("open url: the browser could not be started");
    return false;
  }
  log_info("open url: %s", address.c_str());
  return true;
}

}  // namespace bl
