// ShopLockSystem: garage items sold for coins, per car. Every frame it looks at the open garage
// panel (Flow) and the item the customiser previews, and shows the item's price with its buy
// button, or hides both for an item this car owns. The purchases check the balance, take the
// price and record ownership; applying the look is the customiser's separate select step.
//
//   item           panel                           index           price               unlock key (1 = owned)
//   plain colour   BasicColorPanel                 ColorIndex      BasicColorPrice     "Car<i>BodyColor<k>"
//   texture        Candy/Army/SpecialColorPanel    TextureIndex    TexturePrice[k]     "Car<i>TextureColor<k>"
//   neon colour    NeonColorPanel                  NeonColorIndex  NeonColorPrice      "Car<i>NeonCol<k>"
//   rim            AlloyRimsPanel                  RimIndex        RimPrice[k]         "Car<i>BuyRim<k>"
//   wheel settings -                               -               SusChamberPrice     none: paid at every save
//
// Price labels read "Cost : " and the price: plain decimal for the plain colour, the "##,### "
// pattern (grouped, one trailing space; a free item reads "Cost : 0 ") for the others.
//
// A purchase is one transaction (coins and item, or coins and tuning): all of it or nothing. A
// refused purchase (too few coins, or a store that cannot write) changes nothing and shows
// CoinsError, the garage's notice; its own close button hides it again. A previewed index outside its price list is never used:
// the display step is skipped and the purchase refused, each logged once.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/prefs/pref_key.h"

namespace bl {

class Text;

class ShopLockSystem final : public Component {
  BL_COMPONENT(ShopLockSystem)
 public:
  // All scene data, in this order.
  int BasicColorPrice = 0;
  Object* BasicBuyBtn = nullptr;
  Text* BasicColorText = nullptr;
  std::vector<int> TexturePrice;
  Object* TextureBuyBtn = nullptr;
  Text* TextureColorText = nullptr;
  int SusChamberPrice = 0;
  Text* SusChamberText = nullptr;  // its text is scene data; never written here
  int NeonColorPrice = 0;
  Object* NeonBuyBtn = nullptr;
  Text* NeonColorText = nullptr;
  std::vector<int> RimPrice;
  Object* RimBuyBtn = nullptr;
  Object* RimSelectBtn = nullptr;
  Text* RimText = nullptr;
  Object* CoinsError = nullptr;

  // ---- purchases (buy buttons) ----
  void BuyBasicColor();
  void BuyTextureColor();
  void BuyNeonColor();
  void BuyRim();
  void BuyWheelSetting();

 protected:
  void update() override;

 private:
  // Takes `price` from "Coins" and writes `unlock_key` = 1, in one transaction. False, with
  // CoinsError shown, when the balance is short or the store refused; nothing is kept then.
  bool purchase(int price, std::string_view unlock_key);
  // A price list's entry, or -1 (logged once under `what`) for an index outside it.
  static int price_at(const std::vector<int>& prices, int index, const char* what);
  void show_price(Text* label, Object* buy, bool owned, int price, bool grouped);

  PrefKey key_;
  std::string text_;  // label buffer, reused every frame
};

}  // namespace bl
