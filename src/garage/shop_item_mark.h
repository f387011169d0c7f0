// ShopItemMark: what a garage swatch or texture card shows of its item beyond its face.
//   - a ring (the `Ring` child) while the car on show wears the item: the saved look, what
//     Select stored (or the player's picture, once taken as the decal), so a player sees which
//     of the row is theirs while trying the others on;
//   - on a texture card, the card's picture kept to its slot's texture: the picture card turns
//     into the player's own picture as soon as one is loaded (dropped on the window, imported).
// It reads the saved look as the customiser writes it (vantor_customizer_example.h) and the
// customiser's slots, and changes nothing but its own card. A steady frame allocates nothing.
#pragma once
#include "platform/core/component.h"
#include "platform/prefs/pref_key.h"

namespace bl {

class Image;

class ShopItemMark final : public Component {
  BL_COMPONENT(ShopItemMark)
 public:
  enum class Kind { Paint, Texture, Neon };

  Kind kind = Kind::Paint;
  int index = 0;           // palette colour, texture slot or neon colour
  Object* Ring = nullptr;  // shown while the car wears the item
  Image* Face = nullptr;   // a texture card's picture

  // Whether the car on show wears this item now, by its saved look.
  bool worn();

 protected:
  void on_enable() override { refresh(); }
  void late_update() override { refresh(); }

 private:
  void refresh();

  PrefKey key_;
};

}  // namespace bl
