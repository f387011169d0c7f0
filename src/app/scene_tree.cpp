/*
 * Walks down from the engine's roots and prints each object before its children, handing the
 * sibling list along so that a repeated name can be spotted. Switched-off objects are printed and
 * descended into too.
 */
#include "app/scene_tree.h"

#include <ostream>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace bl {

namespace {

const char* state_of(const Object& o) {
  // Once this test fails something is off, and the object's own switch then tells whether it is
  // this object or one above it.
  if (o.active_in_hierarchy()) return "active";
  return o.active_self() ? "hidden" : "inactive";
}

// The search ends at the object itself, so of siblings A, B, A only the last is marked.
bool has_earlier_namesake(const Object& o, const std::vector<Object*>& siblings) {
  for (const Object* s : siblings) {
    if (s == &o) return false;
    if (s->name() == o.name()) return true;
  }
  return false;
}

void print_object(const Object& o, const std::vector<Object*>& siblings, int depth, std::ostream& out) {
  out << std::string(std::size_t(depth) * 2, ' ') << o.path() << "  " << state_of(o);
  if (!o.tag().empty()) out << "  tag=" << o.tag();
  if (o.parent() == nullptr && o.kept_alive()) out << "  kept-alive";
  if (!o.components().empty()) {
    out << "  [";
    for (std::size_t i = 0; i < o.components().size(); ++i)
      out << (i ? ", " : "") << o.components()[i]->type_name();
    out << "]";
  }
  if (has_earlier_namesake(o, siblings)) out << "  (same name as an earlier sibling: its path reaches that one)";
  out << '\n';
  for (const Object* child : o.children()) print_object(*child, o.children(), depth + 1, out);
}

}  // namespace

void print_scene_tree(const Engine& engine, std::ostream& out) {
  for (const Object* root : engine.roots()) print_object(*root, engine.roots(), 0, out);
  out.flush();
}

}  // namespace bl
