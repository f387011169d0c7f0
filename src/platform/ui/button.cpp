#include "platform/ui/button.h"

namespace bl {

bool Button::press() {
  if (!active_and_enabled() || !interactable) return false;
  if (press_hook) press_hook(*this);
  // careful: a handler may hide this button or load a scene; copy what we run over first.
  const std::vector<Binding> bindings = on_click;
  for (const Binding& b : bindings) b.invoke();
  return true;
}

}  // namespace bl
