// The table of public operations by name ("CanvasManager.Play"). Scene buttons bind to entries of
// this table and the script runner's `call` uses the same entries, so a scripted call and a tap
// run exactly the same code.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace bl {

// The argument a button or a script passes: none, an int, a float or a string.
struct OpArg {
  enum class Kind { None, Int, Float, String };
  Kind kind = Kind::None;
  int i = 0;
  float f = 0.f;
  std::string s;

  static OpArg none() { return {}; }
  static OpArg of(int v) { return {Kind::Int, v, 0.f, {}}; }
  static OpArg of(float v) { return {Kind::Float, 0, v, {}}; }
  static OpArg of(std::string v) { return {Kind::String, 0, 0.f, std::move(v)}; }
};

const char* kind_name(OpArg::Kind kind);
// Parses script or scene text into an argument of `kind`; false (and `error` set) when it does not fit.
bool parse_op_arg(OpArg::Kind kind, std::string_view text, OpArg& out, std::string& error);

struct Operation {
  std::string component;  // type name, e.g. "CanvasManager"
  std::string name;       // e.g. "Play"
  OpArg::Kind arg_kind = OpArg::Kind::None;
  std::function<void(Component&, const OpArg&)> invoke;
};

class Operations {
 public:
  static Operations& global();

  void add(std::string_view component, std::string_view name, OpArg::Kind kind,
           std::function<void(Component&, const OpArg&)> invoke);
  const Operation* find(std::string_view component, std::string_view name) const;
  // "Component.Operation"
  const Operation* find(std::string_view qualified) const;
  const std::vector<Operation>& all() const { return ops_; }

  // Registers a member function, deducing the argument kind from its signature.
  template <class T>
  void add(std::string_view name, void (T::*fn)()) {
    add(T::kTypeName, name, OpArg::Kind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class T>
  void add(std::string_view name, void (T::*fn)(int)) {
    add(T::kTypeName, name, OpArg::Kind::Int, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.i); });
  }
  template <class T>
  void add(std::string_view name, void (T::*fn)(float)) {
    add(T::kTypeName, name, OpArg::Kind::Float, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.f); });
  }
  template <class T>
  void add(std::string_view name, void (T::*fn)(const std::string&)) {
    add(T::kTypeName, name, OpArg::Kind::String, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.s); });
  }

 private:
  std::vector<Operation> ops_;
};

// A button's or slider's bound call: an operation of one component in the scene, with its argument.
struct Binding {
  Component* target = nullptr;
  const Operation* op = nullptr;
  OpArg arg;

  bool valid() const { return target != nullptr && op != nullptr; }
  // Runs the operation when its target is active and enabled; false when nothing ran.
  bool invoke() const;
};

// Binds the operation named `operation` ("Play") of `target`'s own type; a name that is not
// registered, or an argument of the wrong kind, is a fault in the scene code and stops the game.
Binding bind(Component& target, std::string_view operation, OpArg arg = {});

}  // namespace bl
