/*
 * Prices and sells the item that the customiser previews. Each frame update finds the open panel,
 * reads the previewed index and its unlock key, and lets show_price set the label and button. The
 * item's Buy method builds the same key and hands it to purchase, which moves the coins; it hides
 * nothing itself, since update sees the key at 1 and does so. BuyWheelSetting goes round purchase,
 * because its payment is written together with the tuning.
 */
#include "garage/shop_lock_system.h"

#include <string>

#include "garage/flow.h"
#include "garage/vantor_customizer_example.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/text.h"

namespace bl {

namespace {

constexpr std::string_view kCost = "Cost : ";

void show(Object* o) {
  if (o) o->set_active(true);
}
void hide(Object* o) {
  if (o) o->set_active(false);
}
Object* object_of(Text* t) { return t ? &t->object() : nullptr; }

}  // namespace

int ShopLockSystem::price_at(const std::vector<int>& prices, int index, const char* what) {
  if (index >= 0 && index < int(prices.size())) return prices[std::size_t(index)];
  if (log_first_time(std::string("ShopLockSystem.") + what))
    log_warn("ShopLockSystem: %s %d has no price (%zu prices); it is not on sale", what, index, prices.size());
  // -1 rather than 0, since 0 is the price of a free item; callers go on only with a price of 0 or
  // more.
  return -1;
}

// =============================================================================================
// update: the per-frame display, four independent steps
// =============================================================================================
void ShopLockSystem::update() {
  const Flow* flow = Flow::instance;
  const Vantor_CustomizerExample* customizer = Vantor_CustomizerExample::Instance(engine());
  if (!flow || !customizer) return;
  const PrefStore& prefs = prefs_of(engine());
  const int car = customizer->car_index();
  // The trailing item number sets these keys apart from the saved look: "Car2BodyColor5" says that
  // car 2 owns colour 5, "Car2BodyColor" says which colour it has saved. A key never written reads
  // 0, not owned.
  const auto owned = [&](const char* what, int index) { return prefs.get_int(key_.make("Car", car, what, index), 0) == 1; };

  if (Flow::open(flow->BasicColorPanel))
    show_price(BasicColorText, BasicBuyBtn, owned("BodyColor", customizer->ColorIndex), BasicColorPrice, false);

  if (Flow::open(flow->CandyColorPanel) || Flow::open(flow->ArmyColorPanel) || Flow::open(flow->SpecialColorPanel)) {
    const int k = customizer->TextureIndex;
    // Ownership is asked first, so an owned texture outside the price list still has its label and
    // button hidden, without a warning.
    if (owned("TextureColor", k)) {
      show_price(TextureColorText, TextureBuyBtn, true, 0, true);
    } else if (const int price = price_at(TexturePrice, k, "texture"); price >= 0) {
      show_price(TextureColorText, TextureBuyBtn, false, price, true);
    }
  }

  if (Flow::open(flow->NeonColorPanel))
    show_price(NeonColorText, NeonBuyBtn, owned("NeonCol", customizer->NeonColorIndex), NeonColorPrice, true);

  if (Flow::open(flow->AlloyRimsPanel)) {
    const int k = customizer->RimIndex;
    if (owned("BuyRim", k)) {
      show(RimSelectBtn);
      hide(object_of(RimText));
      hide(RimBuyBtn);
    } else if (const int price = price_at(RimPrice, k, "rim"); price >= 0) {
      show_price(RimText, RimBuyBtn, false, price, true);
    }
  } else {
    // With the rims panel closed both buttons are put away; the label is left as it is.
    hide(RimBuyBtn);
    hide(RimSelectBtn);
  }
}

void ShopLockSystem::show_price(Text* label, Object* buy, bool owned, int price, bool grouped) {
  if (owned) {
    hide(object_of(label));
    hide(buy);
    return;
  }
  // Without a label no price text is built, but the buy button still shows.
  if (label) {
    if (grouped) {
      // The number is written into the buffer first, so the prefix has to be inserted in front of
      // it.
      format_grouped_space(text_, price);
      text_.insert(0, kCost);
    } else {
      text_.assign(kCost);
      text_ += std::to_string(price);
    }
    label->set_text(text_);
    show(&label->object());
  }
  show(buy);
}

// =============================================================================================
// purchases
// =============================================================================================
bool ShopLockSystem::purchase(int price, std::string_view unlock_key) {
  PrefStore& prefs = prefs_of(engine());
  // Two presses of Buy can come in one frame, before the button hides: what is owned already
  // costs nothing the second time.
  if (prefs.get_int(unlock_key, 0) == 1) return true;
  const int coins = prefs.get_int("Coins", 0);
  // A price equal to the balance passes: 300 out of 300 coins leaves 0.
  if (price > coins) {
    show(CoinsError);  // the player is told why nothing happened
    return false;
  }
  // The coins and the item together or not at all: a store that refuses keeps neither.
  const PrefWrite writes[] = {PrefWrite::of_int("Coins", coins - price), PrefWrite::of_int(unlock_key, 1)};
  if (prefs.set_all(writes)) return true;
  show(CoinsError);
  return false;
}

void ShopLockSystem::BuyBasicColor() {
  const Vantor_CustomizerExample* c = Vantor_CustomizerExample::Instance(engine());
  if (!c) return;
  purchase(BasicColorPrice, key_.make("Car", c->car_index(), "BodyColor", c->ColorIndex));
}

void ShopLockSystem::BuyTextureColor() {
  const Vantor_CustomizerExample* c = Vantor_CustomizerExample::Instance(engine());
  if (!c) return;
  const int price = price_at(TexturePrice, c->TextureIndex, "texture");
  // Must stop here: a price of -1 would pass the balance check in purchase and add a coin, 100 -
  // (-1) = 101.
  if (price < 0) return;
  purchase(price, key_.make("Car", c->car_index(), "TextureColor", c->TextureIndex));
}

void ShopLockSystem::BuyNeonColor() {
  const Vantor_CustomizerExample* c = Vantor_CustomizerExample::Instance(engine());
  if (!c) return;
  purchase(NeonColorPrice, key_.make("Car", c->car_index(), "NeonCol", c->NeonColorIndex));
}

void ShopLockSystem::BuyRim() {
  const Vantor_CustomizerExample* c = Vantor_CustomizerExample::Instance(engine());
  if (!c) return;
  const int price = price_at(RimPrice, c->RimIndex, "rim");
  if (price < 0) return;
  purchase(price, key_.make("Car", c->car_index(), "BuyRim", c->RimIndex));
}

// The wheel settings are paid at every save; the payment and the saved tuning land together.
// Without a car there is nothing to save, so nothing is charged.
void ShopLockSystem::BuyWheelSetting() {
  Vantor_CustomizerExample* c = Vantor_CustomizerExample::Instance(engine());
  if (!c || !c->player_vehicle()) {
    if (log_first_time("ShopLockSystem.BuyWheelSetting"))
      log_warn("ShopLockSystem: no car to save the wheel settings of; nothing is charged");
    return;
  }
  const int coins = prefs_of(engine()).get_int("Coins", 0);
  if (SusChamberPrice > coins) {
    show(CoinsError);
    return;
  }
  // The new balance travels as the extra write of SaveStats, as purchase can only pair the coins
  // with an unlock key. These settings have none, so a repeated press pays again.
  if (!c->SaveStats(PrefWrite::of_int("Coins", coins - SusChamberPrice))) show(CoinsError);
}

}  // namespace bl
