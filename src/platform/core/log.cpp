#include "platform/core/log.h"

#include "platform/core/file_read.h"
#include "platform/core/string_hash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_set>

namespace bl {
namespace {

FILE* g_file = nullptr;
bool g_quiet = false;
std::string g_last;
std::string g_last_error;
long long g_errors = 0;
std::unordered_set<std::string, StringHash, std::equal_to<>> g_seen;

const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void vlog(LogLevel level, const char* fmt, va_list args) {
  char buf[1024];
  std::vsnprintf(buf, sizeof buf, fmt, args);
  log_write(level, buf);
}

}  // namespace

void log_open_file(const std::filesystem::path& file) {
  log_close_file();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // A log past its limit starts again; the one before is kept beside it as "<name>.old".
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > kLogFileLimit && std::filesystem::is_regular_file(file, ec)) {
    std::filesystem::path old = file;
    old += ".old";
    std::filesystem::rename(file, old, ec);
  }
  // Only a regular file: a FIFO in its place would block the start until something reads it.
  std::string error;
  const int fd = open_regular_file(file, O_WRONLY | O_APPEND | O_CREAT, error);
  g_file = fd >= 0 ? fdopen(fd, "a") : nullptr;
  if (fd >= 0 && !g_file) ::close(fd);
  if (!g_file) log_warn("cannot open the log file %s (%s); the log goes to the terminal only", file.c_str(), error.c_str());
}

void log_close_file() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void log_set_quiet(bool quiet) { g_quiet = quiet; }

namespace {

// Control characters (a newline in a key a player typed, say) are written as escapes, so one
// message is always one line and no text can forge a line of its own.
void escape_into(std::string& out, std::string_view line) {
  out.clear();
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(byte));
        out += hex;
      }
    }
  }
}

}  // namespace

long long log_error_count() { return g_errors; }
std::string_view log_last_error() { return g_last_error; }

void log_write(LogLevel level, std::string_view line) {
  escape_into(g_last, line);
  if (level == LogLevel::Error) {
    ++g_errors;
    g_last_error.assign(g_last);
  }
  const int n = int(g_last.size());
  if (!g_quiet) std::fprintf(stderr, "[%s] %.*s\n", level_name(level), n, g_last.data());
  if (g_file) {
    std::fprintf(g_file, "[%s] %.*s\n", level_name(level), n, g_last.data());
    std::fflush(g_file);
  }
}

void log_info(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vlog(LogLevel::Info, fmt, args);
  va_end(args);
}

void log_warn(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vlog(LogLevel::Warn, fmt, args);
  va_end(args);
}

void log_error(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vlog(LogLevel::Error, fmt, args);
  va_end(args);
}

bool log_first_time(std::string_view key) {
  if (g_seen.find(key) != g_seen.end()) return false;  // the common case allocates nothing
  g_seen.emplace(key);
  return true;
}

void log_begin_run() { g_seen.clear(); }

std::string_view log_last_line() { return g_last; }

}  // namespace bl
