/*
 * Keeps the scene tree, its active flags and its transforms consistent. Only local poses are
 * stored: world values are worked out up the parent chain on each read, and world setters convert
 * back to local, so moving a parent carries its subtree without any update. Activity is cached
 * instead: it flows down from parent to child when the tree or a flag changes, and the engine is
 * told of each object that switches.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace bl {

Object::Object(Engine& engine, std::string name, std::uint64_t id)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

void Object::set_tag(std::string_view tag) {
  if (tag == tag_) return;
  const std::string old = std::move(tag_);
  tag_.assign(tag);
  engine_->on_tag_changed(*this, old);
}

std::string Object::path() const {
  std::string out = name_;
  for (const Object* p = parent_; p; p = p->parent_) out = p->name_ + "/" + out;
  return out;
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Object* Object::find_child(std::string_view name) const {
  for (Object* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// set_parent: moves the object under `parent` (null: to the scene root).
void Object::set_parent(Object* parent, bool keep_world) {
  if (parent == parent_) return;
  for (const Object* p = parent; p; p = p->parent_) assert(p != this && "an object cannot be its own ancestor");
  // Read before relinking: afterwards position() and rotation() would answer in terms of the new
  // parent. Scale is not captured, so world size may change under a scaled parent.
  const Vec3 world_pos = position();
  const Quat world_rot = rotation();
  auto& old_list = parent_ ? parent_->children_ : engine_->roots_;
  old_list.erase(std::remove(old_list.begin(), old_list.end(), this), old_list.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : engine_->roots_).push_back(this);
  if (keep_world) {
    set_position(world_pos);
    set_rotation(world_rot);
  }
  // Comes last, so callbacks see the object already linked and placed.
  refresh_active();
}

// ---------------------------------------------------------------------------------------------
// set_active: the subtree follows; callbacks run as each object changes state.
void Object::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  refresh_active();
}

void Object::refresh_active() {
  // parent_active() reads the parent's cached flag, so a parent must be updated before its
  // children. An object set active under a hidden parent stays inactive here and notifies nobody
  // until the parent shows.
  const bool now = active_self_ && parent_active() && !destroyed_;
  if (now != active_in_hierarchy_) {
    active_in_hierarchy_ = now;
    engine_->on_activation_changed(*this, now);
  }
  // careful: a callback above may have reparented or created children; index, don't iterate.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active();
}

void Object::attach(std::unique_ptr<Component> component) {
  // Owner and list entry are set before the engine hears of the component, so its handler can use
  // both.
  component->object_ = this;
  components_.push_back(std::move(component));
  engine_->on_component_added(*components_.back());
}

// ---------------------------------------------------------------------------------------------
// Transform.
glm::mat4 Object::world_matrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.f), local_position_) * glm::mat4_cast(local_rotation_) *
                    glm::scale(glm::mat4(1.f), local_scale_);
  return parent_ ? parent_->world_matrix() * local : local;
}

Vec3 Object::position() const {
  if (!parent_) return local_position_;
  return Vec3(parent_->world_matrix() * glm::vec4(local_position_, 1.f));
}

Quat Object::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

void Object::set_position(const Vec3& world) {
  local_position_ = parent_ ? Vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(world, 1.f)) : world;
}

void Object::set_rotation(const Quat& world) {
  // The parent's rotation is undone on the left, the reverse of what rotation() multiplies in.
  local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Object::rotate_local(const Vec3& axis, float degrees) {
  local_rotation_ = glm::normalize(local_rotation_ * angle_axis(degrees, axis));
}

void Object::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = angle_axis(degrees, axis);
  // The offset from the pivot is turned, then added back: (0, 0, 1) turned 90 degrees about up
  // through the origin lands at (1, 0, 0).
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Object::translate_local(const Vec3& offset) { set_position(position() + rotation() * offset); }

}  // namespace bl
