/*
 * Compares one shop item with the saved look in the store and sets its card to match. refresh runs
 * on enabling and at each late update, asks worn() about the ring, then copies the slot's texture
 * name to a texture card.
 */
#include "garage/shop_item_mark.h"

#include "garage/vantor_customizer_example.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/image.h"

namespace bl {

bool ShopItemMark::worn() {
  const Vantor_CustomizerExample* c = Vantor_CustomizerExample::Instance(engine());
  if (!c) return false;
  const PrefStore& prefs = prefs_of(engine());
  const int car = c->car_index();
  const auto get = [&](const char* what) { return prefs.get_int(key_.make("Car", car, what), 0); };
  // The player's picture, once taken as the decal, is what the body wears over any saved finish.
  if (prefs.get_int("Decal", 0) == 1) return kind == Kind::Texture && index == Vantor_CustomizerExample::kPictureSlot;
  // An index alone proves nothing, since a key never saved reads 0: each kind also needs its flag
  // at 1, or item 0 would seem worn on an untouched car.
  switch (kind) {
    case Kind::Paint: return get("BodyCol") == 1 && get("BodyColor") == index;  // a decal may lie over it
    case Kind::Texture: return get("Body") == 1 && get("BodyTexture") == index;
    case Kind::Neon: return get("Neon") == 1 && get("NeonColor") == index;
  }
  return false;
}

void ShopItemMark::refresh() {
  if (Ring) {
    const bool on = worn();
    if (Ring->active_self() != on) Ring->set_active(on);
  }
  if (kind != Kind::Texture || !Face) return;
  const Vantor_CustomizerExample* c = Vantor_CustomizerExample::Instance(engine());
  if (!c || index < 0 || index >= int(c->textures.size())) return;
  const std::string& slot = c->textures[std::size_t(index)];
  if (Face->sprite != slot) Face->sprite = slot;
}

}  // namespace bl
