// A small engine for core tests, and a component that writes down every callback it gets.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bl::test {

struct CallLog {
  std::vector<std::string> lines;
  void add(const std::string& s) { lines.push_back(s); }
  // Compares whole lines, so a count of "a.start" takes in neither "a.update" nor another
  // recorder's "b.start".
  int count(const std::string& s) const { return int(std::count(lines.begin(), lines.end(), s)); }
  std::string joined() const {
    std::string out;
    // The separator goes in only once out holds text: "a.awake" then "a.enable" gives "a.awake
    // a.enable", with no leading space.
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
};

class Recorder : public Component {
  BL_COMPONENT(Recorder)
 public:
  // Keeps a pointer to the caller's log, which must outlive the component because on_destroy still
  // writes to it.
  Recorder(CallLog& log, std::string name) : log_(&log), name_(std::move(name)) {}
  std::string name_of(const char* what) const { return name_ + "." + what; }

 protected:
  void awake() override { log_->add(name_of("awake")); }
  void on_enable() override { log_->add(name_of("enable")); }
  void start() override { log_->add(name_of("start")); }
  void update() override { log_->add(name_of("update")); }
  void late_update() override { log_->add(name_of("late")); }
  void on_disable() override { log_->add(name_of("disable")); }
  void on_destroy() override { log_->add(name_of("destroy")); }

 private:
  CallLog* log_;
  std::string name_;
};

class CoreTest : public ::testing::Test {
 protected:
  CoreTest() : services("/tmp"), engine(services) { log_set_quiet(true); }
  // The quiet setting lives in the log, not in the fixture, so it has to be undone here.
  ~CoreTest() override { log_set_quiet(false); }
  void frames(int n, float dt = 1.f / 60.f) {
    for (int k = 0; k < n; ++k) engine.step_frame(dt);
  }
  CallLog log;  // first: the engine's teardown still writes to it
  // Must stay above the engine, which is constructed from it and is destroyed before it.
  HeadlessServices services;
  Engine engine;
};

}  // namespace bl::test
