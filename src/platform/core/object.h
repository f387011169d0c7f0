// Scene objects: a name, a tag, a place in the hierarchy, a transform, an active flag and the
// components that give it behaviour. Objects belong to the Engine; create them with
// Engine::create and remove them with Engine::destroy.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace bl {

class Component;
class Engine;

class Object {
 public:
  Object(Engine& engine, std::string name, std::uint64_t id);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Engine& engine() const { return *engine_; }
  std::uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string_view tag);
  // "Root/Panel/Button": names from the scene root down.
  std::string path() const;

  // ---- hierarchy ----
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Keeps the world pose when `keep_world` is true, else keeps the local pose.
  void set_parent(Object* parent, bool keep_world = false);
  Object* find_child(std::string_view name) const;
  Object* root();

  // ---- activation ----
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Showing or hiding cascades to the subtree; callbacks run now (or after the scene build).
  void set_active(bool active);
  bool destroyed() const { return destroyed_; }
  bool kept_alive() const { return kept_alive_; }

  // ---- transform (world unless named local) ----
  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p) { local_position_ = p; }
  void set_local_rotation(const Quat& q) { local_rotation_ = glm::normalize(q); }
  void set_local_scale(const Vec3& s) { local_scale_ = s; }
  Vec3 position() const;
  Quat rotation() const;
  void set_position(const Vec3& world);
  void set_rotation(const Quat& world);
  glm::mat4 world_matrix() const;
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  // Turns about the object's own axis (local) by `degrees`.
  void rotate_local(const Vec3& axis, float degrees);
  // Turns position and orientation together about a world axis through `point`.
  void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
  void translate_local(const Vec3& offset);  // in the object's own axes

  // ---- components ----
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* get_in_children() const;  // depth first, this object included, inactive ones included
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  void attach(std::unique_ptr<Component> component);
  void refresh_active();  // recompute active_in_hierarchy_ down the subtree and notify
  bool parent_active() const { return parent_ == nullptr || parent_->active_in_hierarchy_; }

  Engine* engine_;
  std::uint64_t id_;
  std::string name_;
  std::string tag_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 local_position_{0.f};
  Quat local_rotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 local_scale_{1.f};
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroyed_ = false;
  bool kept_alive_ = false;
};

// Whether `o` exists and shows: active itself and under active parents.
inline bool showing(const Object* o) { return o && o->active_in_hierarchy(); }

template <class T>
T* Object::get_in_children() const {
  if (T* t = get<T>()) return t;
  for (Object* child : children_)
    if (T* t = child->get_in_children<T>()) return t;
  return nullptr;
}

}  // namespace bl
