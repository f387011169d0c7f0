// The cross-promotion package: a permission to show one popup, and the popup's template.
//
// The package raises the permission once it has a promotion ready (permit()). The menu checks it
// every frame and, while its main panel is showing, makes one copy of its popup template and takes
// the permission back, so each permission yields at most one popup. A permission raised while
// another panel shows stays pending until the main panel shows again.
//
// Nothing here reaches the network: the promotions themselves are not part of this build, so the
// permission is raised by whoever has one to give (a script, a test, a later promotion source).
//
// Main thread only.
#pragma once
#include <functional>

namespace bl {

class Engine;
class Object;

struct CrossPromo {
  // Set while a popup may be shown and none has been made for this permission yet.
  static inline bool permitted = false;

  static void permit() { permitted = true; }
  // True, and the permission cleared, when one was pending.
  static bool take() {
    const bool was = permitted;
    permitted = false;
    return was;
  }
};

// What the scene gives the menu to copy: a factory that builds one popup object in the scene.
struct PopupTemplate {
  std::function<Object&(Engine&)> make;

  bool empty() const { return !make; }
  // One new popup, or null when the scene set no template.
  Object* instantiate(Engine& engine) const;
};

}  // namespace bl
