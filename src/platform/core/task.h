// Timed tasks: C++20 coroutines owned by a component, waiting in game time.
//
//   Task Fade() { co_await wait_seconds(0.6f); panel->set_active(false); }
//   start_task(Fade());
//
// A task runs at once up to its first wait (like any call), then resumes between the per-frame
// and after-frame steps of the first frame whose game time has reached its wake time. Game time is
// scaled, so a wait stands still while the time scale is 0. A task stops, at its next wait, when
// its owner's object is deactivated or destroyed.
#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

namespace bl {

class Engine;

class Task {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    double wake_time = 0.0;      // game time to resume at
    std::uint64_t wake_frame = 0;  // or: the first frame to resume in (for next_frame)

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await wait_seconds(s): resume once `s` seconds of game time have passed.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitSeconds wait_seconds(float seconds) { return {seconds}; }

// co_await next_frame(): resume in the next frame's task phase, whatever the time scale.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline NextFrame next_frame() { return {}; }

}  // namespace bl
