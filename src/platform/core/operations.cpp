/*
 * Maps component and operation names to callables, and ties a scene's reference to a live target.
 * Text becomes a typed argument in the parser, bind looks the operation up in the global table and
 * compares argument kinds, and the resulting binding makes the call later. A mismatch stops the
 * program at bind time, so invoke does not compare kinds again.
 */
#include "platform/core/operations.h"

#include <charconv>
#include <cstdlib>

#include "platform/core/log.h"

namespace bl {

const char* kind_name(OpArg::Kind kind) {
  switch (kind) {
    case OpArg::Kind::None: return "no argument";
    case OpArg::Kind::Int: return "an integer";
    case OpArg::Kind::Float: return "a number";
    case OpArg::Kind::String: return "a text";
  }
  return "?";
}

bool parse_op_arg(OpArg::Kind kind, std::string_view text, OpArg& out, std::string& error) {
  // Reset first, so a reused argument carries nothing over from an earlier parse.
  out = {};
  out.kind = kind;
  switch (kind) {
    case OpArg::Kind::None:
      if (!text.empty()) {
        error = "takes no argument";
        return false;
      }
      return true;
    case OpArg::Kind::Int: {
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out.i);
      // from_chars stops at the first character that does not fit, so the end check is what
      // rejects 12px; ec rejects words and values out of range.
      if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        error = "expects an integer, got '" + std::string(text) + "'";
        return false;
      }
      return true;
    }
    case OpArg::Kind::Float: {
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out.f);
      if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        error = "expects a number, got '" + std::string(text) + "'";
        return false;
      }
      return true;
    }
    case OpArg::Kind::String:
      out.s.assign(text);
      return true;
  }
  return false;
}

Operations& Operations::global() {
  // Built on the first call, so registration from static initialisers finds a ready table.
  static Operations table;
  return table;
}

void Operations::add(std::string_view component, std::string_view name, OpArg::Kind kind,
                     std::function<void(Component&, const OpArg&)> invoke) {
  if (find(component, name)) return;  // registering twice is harmless (tests register again)
  ops_.push_back({std::string(component), std::string(name), kind, std::move(invoke)});
}

const Operation* Operations::find(std::string_view component, std::string_view name) const {
  for (const Operation& op : ops_)
    if (op.component == component && op.name == name) return &op;
  return nullptr;
}

const Operation* Operations::find(std::string_view qualified) const {
  // Splits at the first dot: Door.Open.Fast looks for Open.Fast on Door.
  const auto dot = qualified.find('.');
  if (dot == std::string_view::npos) return nullptr;
  return find(qualified.substr(0, dot), qualified.substr(dot + 1));
}

bool Binding::invoke() const {
  // An inactive or disabled target drops the call, and false tells the caller that nothing ran.
  if (!valid() || !target->active_and_enabled()) return false;
  op->invoke(*target, arg);
  return true;
}

Binding bind(Component& target, std::string_view operation, OpArg arg) {
  const Operation* op = Operations::global().find(target.type_name(), operation);
  if (!op) {
    log_error("no operation %.*s.%.*s is registered", int(target.type_name().size()), target.type_name().data(),
              int(operation.size()), operation.data());
    std::abort();  // a scene bound to a missing operation is broken
  }
  // Kinds must match exactly: an Int is not widened for an operation that takes a Float.
  if (op->arg_kind != arg.kind) {
    log_error("%s.%s takes %s, the scene gave %s", op->component.c_str(), op->name.c_str(), kind_name(op->arg_kind),
              kind_name(arg.kind));
    std::abort();
  }
  return {&target, op, std::move(arg)};
}

}  // namespace bl
