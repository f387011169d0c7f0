#include "platform/core/log.h"

#include "platform/core/string_hash.h"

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
  g_file = std::fopen(file.c_str(), "a");
  if (!g_file) std::fprintf(stderr, "[warn] cannot open log file %s\n", file.c_str());
}

void log_close_file() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void log_set_quiet(bool quiet) { g_quiet = quiet; }

long long log_error_count() { return g_errors; }
std::string_view log_last_error() { return g_last_error; }

void log_write(LogLevel level, std::string_view line) {
  g_last.assign(line);
  if (level == LogLevel::Error) {
    ++g_errors;
    g_last_error.assign(line);
  }
  if (!g_quiet) std::fprintf(stderr, "[%s] %.*s\n", level_name(level), int(line.size()), line.data());
  if (g_file) {
    std::fprintf(g_file, "[%s] %.*s\n", level_name(level), int(line.size()), line.data());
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

std::string_view log_last_line() { return g_last; }

}  // namespace bl
