// Opening a web address in the player's browser, on a desktop Linux through xdg-open (on a phone
// through SDL_OpenURL, the system's own handler).
//
// Only http and https addresses go out, checked first: a scheme of "http://" or "https://" (any
// case), a host, at most 2048 characters, and nothing below a space or DEL anywhere, so no other
// scheme (file:, javascript:, a path) and no option for xdg-open ("-x") ever reaches it. The
// address is its single argument: xdg-open is started straight from its resolved path with
// fork and exec, never through a shell, so nothing in the address is interpreted.
//
// Nothing waits for the browser: the started process is handed to init (a double fork, whose
// short-lived middle process is reaped at once), so the frame is not held up and no zombie is
// left behind. Every refusal and failure is one log line; nothing is shown to the player.
#pragma once
#include <string>
#include <string_view>

namespace bl {

// True when `url` may be opened; otherwise false with `why` saying what is wrong with it.
bool web_address_allowed(std::string_view url, std::string& why);

// The first executable `name` on `path` (a PATH-style list), or empty.
std::string find_on_path(std::string_view name, std::string_view path);

// Checks `url` and starts xdg-open on it; false (with a log line) when the address is refused,
// xdg-open is not on PATH or the process cannot be started.
bool open_in_browser(std::string_view url);

}  // namespace bl
