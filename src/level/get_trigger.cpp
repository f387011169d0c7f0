/*
 * Enter and exit events write one flag, which corner_held reads after a fresh tag lookup on each
 * call, so no pointer to a corner is kept between calls.
 */
#include "level/get_trigger.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

void GetTrigger::on_trigger_enter(Object& other) {
  if (other.tag() == "PlayerCol") Get = true;
}

void GetTrigger::on_trigger_exit(Object& /*other*/) { Get = false; }

GetTrigger* find_corner(const Engine& engine, std::string_view tag) {
  Object* corner = engine.find_with_tag(tag);
  return corner ? corner->get<GetTrigger>() : nullptr;
}

bool corner_held(const Engine& engine, std::string_view tag) {
  const GetTrigger* corner = find_corner(engine, tag);
  return corner && corner->Get;
}

}  // namespace bl
