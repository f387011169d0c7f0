// Device log: one line per message, to stderr and to a log file in the data folder.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace bl {

enum class LogLevel { Info, Warn, Error };

// Starts copying every line to `file` (appending). Lines logged before this only reach stderr.
// Only a regular file is used (anything else in its place is said on stderr and left alone); a
// file past kLogFileLimit is renamed to "<file>.old", replacing the one before, and begun anew.
constexpr std::size_t kLogFileLimit = std::size_t(4) << 20;
void log_open_file(const std::filesystem::path& file);
void log_close_file();
// Silences stderr (the file still gets every line); tests use it to keep their output readable.
void log_set_quiet(bool quiet);

void log_write(LogLevel level, std::string_view line);
void log_info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void log_warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void log_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// True the first time it sees `key` in this run: for faults that would otherwise log every frame.
bool log_first_time(std::string_view key);
// A new run begins (a runtime is made): every key counts as unseen again, so a run says its
// once-only warnings even when an earlier run in the same process said them.
void log_begin_run();

// The last line written, for tests that check a message was given.
std::string_view log_last_line();

// Error lines written in this run, and the last of them: the monkey's "no error in the log".
long long log_error_count();
std::string_view log_last_error();

}  // namespace bl
