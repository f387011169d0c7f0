// The garage shop on the real scene: the price labels and buy buttons per panel, the purchases
// and their keys per car, the refused purchase's notice, and a bought and selected look that
// survives a reload.
#include "garage_fixture.h"
#include "platform/ui/hit_test.h"
#include "support/fault_vfs.h"

#include <functional>

#include "platform/core/number_text.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vehicle_builder.h"

namespace bl::test {
namespace {

// Into a panel: the category bar's button, then its panel's button.
void open_panel(Garage& g, const char* main_button, const char* category) {
  // The main button alone opens the panel when category is empty, as for neon. Otherwise the
  // second tap looks in ColorButtons for PaintBtn and in WheelButtons for every other main button.
  // The std::string makes the comparison one of characters, not of pointer addresses.
  g.tap(g.flow().MainButtons, main_button);
  if (*category) g.tap(g.flow().MainButtons->parent()->find_child(main_button == std::string("PaintBtn") ? "ColorButtons" : "WheelButtons"), category);
}

// Each row opens its panel in a fresh garage, previews one item and compares the whole label,
// trailing space included. With 1500 the plain colour gives "Cost : 1500", while the texture label
// groups it as "Cost : 1,500 ".
TEST(Shop, PriceLabelsReadCostAndThePriceInTheirPattern) {
  struct Case {
    const char* what;
    const char* main_button;
    const char* category;
    const char* preview;  // an operation of the customiser with its argument
    // Sets the price a row needs; nullptr makes an empty function, and the row then uses the price
    // the scene already holds.
    std::function<void(ShopLockSystem&)> prices;
    // Pointers to members, because each row gets its own garage and so no ShopLockSystem exists
    // yet when the table is built.
    Text* ShopLockSystem::*label;
    Object* ShopLockSystem::*buy;
    const char* text;
  };
  const Case cases[] = {
      {"plain colour, no grouping", "PaintBtn", "BasicBtn", "SetColor 4", [](ShopLockSystem& s) { s.BasicColorPrice = 1500; },
       &ShopLockSystem::BasicColorText, &ShopLockSystem::BasicBuyBtn, "Cost : 1500"},
      {"plain colour at 0", "PaintBtn", "BasicBtn", "SetColor 4", [](ShopLockSystem& s) { s.BasicColorPrice = 0; },
       &ShopLockSystem::BasicColorText, &ShopLockSystem::BasicBuyBtn, "Cost : 0"},
      {"texture, grouped", "PaintBtn", "SpecialBtn", "SetTexture 13", nullptr, &ShopLockSystem::TextureColorText,
       &ShopLockSystem::TextureBuyBtn, "Cost : 1,500 "},
      {"texture at 0 shows its 0", "PaintBtn", "CandyBtn", "SetTexture 2",
       [](ShopLockSystem& s) { s.TexturePrice[2] = 0; }, &ShopLockSystem::TextureColorText,
       &ShopLockSystem::TextureBuyBtn, "Cost : 0 "},
      {"the stock rim, free", "WheelsBtn", "RimsBtn", "ChangeWheelsBySlider 0", nullptr, &ShopLockSystem::RimText,
       &ShopLockSystem::RimBuyBtn, "Cost : 0 "},
      {"neon", "NeonBtn", "", "NeonColor 3", [](ShopLockSystem& s) { s.NeonColorPrice = 12500; },
       &ShopLockSystem::NeonColorText, &ShopLockSystem::NeonBuyBtn, "Cost : 12,500 "},
      {"rim", "WheelsBtn", "RimsBtn", "ChangeWheelsBySlider 7", nullptr, &ShopLockSystem::RimText,
       &ShopLockSystem::RimBuyBtn, "Cost : 1,600 "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Garage g;
    g.enter();
    // After enter, when the scene's shop is there, and before the preview, so that the label is
    // read with the new price in place.
    if (k.prices) k.prices(g.shop());
    open_panel(g, k.main_button, k.category);
    g.run(std::string("call Vantor_CustomizerExample.") + k.preview + "\nframes 1\n");
    Text* label = g.shop().*k.label;
    EXPECT_TRUE(label->object().active_in_hierarchy());
    EXPECT_EQ(label->text(), k.text);
    EXPECT_TRUE(Garage::open(g.shop().*k.buy));
  }
}

TEST(Shop, TheGroupSeparatorFollowsTheNumberCulture) {
  Garage g;
  g.enter();
  // The culture is set for the whole process, not for this garage, so it has to be put back before
  // the test ends or later tests would read prices with a dot.
  set_number_culture({"."});
  open_panel(g, "PaintBtn", "ArmyBtn");
  g.run("call Vantor_CustomizerExample.SetTexture 8\nframes 1\n");
  // Copied while the dot is in force, so the comparison can wait until the culture is reset. The
  // price is 1200, hence "1.200".
  const std::string text = g.shop().TextureColorText->text();
  set_number_culture({});
  EXPECT_EQ(text, "Cost : 1.200 ");
}

TEST(Shop, AnOwnedItemHidesItsPriceAndBuyButtonSoTheSelectButtonTakesTheTap) {
  Garage g;
  // Ownership is one key per car and item, with the item's number at its end: Car0BodyColor4 at 1
  // means car 0 owns colour 4. It is written before enter so the garage starts with it.
  g.prefs().set_int("Car0BodyColor4", 1);
  g.enter();
  open_panel(g, "PaintBtn", "BasicBtn");
  g.run("call Vantor_CustomizerExample.SetColor 4\nframes 1\n");
  EXPECT_FALSE(Garage::open(g.shop().BasicBuyBtn));
  EXPECT_FALSE(g.shop().BasicColorText->object().active_in_hierarchy());
  g.tap(g.flow().BasicColorPanel, "SelectBtn");
  // The chosen colour is held under the same name without a number, with the colour as its value.
  // The default of -1 keeps a missing key apart from colour 0.
  EXPECT_EQ(g.prefs().get_int("Car0BodyColor", -1), 4);

  // An unowned colour: the buy button lies over the select button.
  g.run("call Vantor_CustomizerExample.SetColor 5\nframes 1\n");
  // The script returns an error text when a step fails and an empty one when all goes well, so
  // anything but empty means that the press was refused.
  EXPECT_NE(g.script("press " + g.flow().BasicColorPanel->path() + "/SelectBtn\n"), "");
}

TEST(Shop, TheRimPanelSwitchesBetweenSelectAndBuyAndLeavingHidesBoth) {
  Garage g;
  g.prefs().set_int("Car0BuyRim3", 1);
  g.enter();
  open_panel(g, "WheelsBtn", "RimsBtn");
  g.run("call Vantor_CustomizerExample.ChangeWheelsBySlider 3\nframes 1\n");
  ShopLockSystem& s = g.shop();
  EXPECT_TRUE(Garage::open(s.RimSelectBtn));
  EXPECT_FALSE(Garage::open(s.RimBuyBtn));
  EXPECT_FALSE(Garage::open(&s.RimText->object()));

  // Rim 4 has no key, so the price and the buy button come up. The select button is not put away
  // on this change, which the last check below pins down.
  g.run("call Vantor_CustomizerExample.ChangeWheelsBySlider 4\nframes 1\n");
  EXPECT_TRUE(Garage::open(s.RimBuyBtn));
  EXPECT_TRUE(Garage::open(&s.RimText->object()));
  EXPECT_TRUE(Garage::open(s.RimSelectBtn)) << "left as it was";

  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  g.frames(1);
  // The button's own flag is read here, not its state on screen: with the panel closed, a button
  // left switched on would be off screen as well and the fault would go unseen.
  EXPECT_FALSE(s.RimBuyBtn->active_self());
  EXPECT_FALSE(s.RimSelectBtn->active_self());
}

// Every price label and buy button on screen belongs to the panel on screen: Back puts them away
// with their panel, and the plain colours after a texture preview show their own price alone.
TEST(Shop, APanelsPriceAndBuyButtonHideWithItAndNoOtherPanelShowsThem) {
  Garage g;
  g.enter();
  ShopLockSystem& s = g.shop();
  const std::pair<Text*, Object*> shops[] = {{s.BasicColorText, s.BasicBuyBtn}, {s.TextureColorText, s.TextureBuyBtn},
                                             {s.NeonColorText, s.NeonBuyBtn}, {s.RimText, s.RimBuyBtn}};
  // Lists what is on screen, each label's text and each buy button's path in brackets, in the
  // order of the table above. An empty result means that no shop shows anything, and a failure
  // names what was left.
  const auto on_screen = [&] {
    std::string out;
    for (const auto& [label, buy] : shops) {
      if (Garage::open(&label->object())) out += "[" + label->text() + "]";
      if (Garage::open(buy)) out += "[" + buy->path() + "]";
    }
    return out;
  };
  struct Case {
    const char* main_button;
    const char* category;
    const char* preview;
    Text* label;
  };
  // All four panels are visited in one garage, so a price left over from an earlier panel would
  // turn up in the check of a later one.
  for (const Case& c : {Case{"PaintBtn", "CandyBtn", "SetTexture 2", s.TextureColorText},
                        Case{"PaintBtn", "BasicBtn", "SetColor 4", s.BasicColorText},
                        Case{"NeonBtn", "", "NeonColor 3", s.NeonColorText},
                        Case{"WheelsBtn", "RimsBtn", "ChangeWheelsBySlider 7", s.RimText}}) {
    SCOPED_TRACE(c.preview);
    open_panel(g, c.main_button, c.category);
    g.run(std::string("call Vantor_CustomizerExample.") + c.preview + "\nframes 1\n");
    // Without a price on screen first, finding none after Back would prove nothing.
    ASSERT_TRUE(Garage::open(&c.label->object()));
    g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
    g.frames(1);
    EXPECT_EQ(on_screen(), "") << "Back leaves no price or Buy behind";
    // A panel reached through a category needs two steps back, the first to its category bar. Neon
    // hangs directly on the main bar, so one step is enough there.
    if (*c.category) g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");  // up to the main bar
    g.frames(1);
  }

  open_panel(g, "PaintBtn", "CandyBtn");
  g.run("call Vantor_CustomizerExample.SetTexture 2\nframes 1\n");
  // One step back only: the colour categories are still open, and BasicBtn can be tapped without
  // going through PaintBtn again.
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  g.tap(g.flow().ColorButtons, "BasicBtn");
  g.run("call Vantor_CustomizerExample.SetColor 4\nframes 1\n");
  EXPECT_EQ(on_screen(), "[Cost : 500][" + s.BasicBuyBtn->path() + "]") << "the plain colour's own, and only it";
}

// Reopened after Back, the rim panel is on the rim the car wears, not on the one last previewed.
TEST(Shop, TheRimPanelReopensOnTheWornRim) {
  Garage g;
  g.prefs().set_int("Car0Rim", 3);
  g.prefs().set_int("Car0BuyRim3", 1);
  g.enter();
  open_panel(g, "WheelsBtn", "RimsBtn");
  // Rim 4 is neither worn nor owned, so its buy button shows. That makes a preview carried over to
  // the reopened panel easy to tell from rim 3.
  g.run("call Vantor_CustomizerExample.ChangeWheelsBySlider 4\nframes 1\n");
  ASSERT_TRUE(Garage::open(g.shop().RimBuyBtn));
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  g.frames(1);
  g.tap(g.flow().WheelButtons, "RimsBtn");
  g.frames(1);
  // The customiser's index and the slider's position are checked apart, since one could return to
  // rim 3 while the other stayed on 4.
  EXPECT_EQ(g.customizer().RimIndex, 3);
  EXPECT_EQ(g.flow().AlloyRimsPanel->find_child("RimSlider")->get<Slider>()->value(), 3.f);
  EXPECT_FALSE(Garage::open(g.shop().RimBuyBtn)) << "the worn rim is owned: no price";
  EXPECT_TRUE(Garage::open(g.shop().RimSelectBtn));
}

// The ring marks what the car wears (the saved look), not what it tries on; Select moves it and
// says "Saved" for a moment.
TEST(Shop, TheRingMarksTheWornItemAndSelectSaysSaved) {
  Garage g;
  g.prefs().set_int("Car0Body", 1);
  g.prefs().set_int("Car0BodyTexture", 2);
  // Texture 3 is owned from the start, so no buy button covers the select button when Card3 is
  // tried on below.
  g.prefs().set_int("Car0TextureColor3", 1);
  g.enter();
  open_panel(g, "PaintBtn", "CandyBtn");
  // Collects the name of every card whose ring is visible, each followed by a space. Two rings at
  // once would give "Card2 Card3 " and fail, so the comparison also proves that there is only one.
  const auto ringed = [&] {
    std::string out;
    for (const Object* card : g.flow().CandyColorPanel->children())
      if (const Object* ring = card->find_child("Ring"); ring && ring->active_in_hierarchy()) out += card->name() + " ";
    return out;
  };
  g.frames(1);
  EXPECT_EQ(ringed(), "Card2 ");
  g.tap(g.flow().CandyColorPanel, "Card3");
  g.frames(1);
  EXPECT_EQ(ringed(), "Card2 ") << "a preview is not worn yet";
  const Object* saved = g.flow().MainButtons->parent()->find_child("SavedNotice");
  ASSERT_NE(saved, nullptr);
  EXPECT_FALSE(saved->active_in_hierarchy());
  g.tap(g.flow().CandyColorPanel, "SelectBtn");
  g.frames(1);
  EXPECT_EQ(ringed(), "Card3 ");
  EXPECT_TRUE(saved->active_in_hierarchy());
  g.seconds(2.f);
  EXPECT_FALSE(saved->active_in_hierarchy()) << "only for a moment";
}

// ---------------------------------------------------------------------------------------------
TEST(Shop, PurchasesTakeThePriceAndRecordTheItemForTheCarOnShow) {
  struct Case {
    const char* what;
    int car;
    const char* preview;
    const char* buy;
    int coins;
    int coins_after;
    const char* key;  // written 1, or empty when refused
  };
  const Case cases[] = {
      {"rim, exactly the balance", 0, "ChangeWheelsBySlider 2", "BuyRim", 800, 0, "Car0BuyRim2"},
      {"rim, one coin short", 0, "ChangeWheelsBySlider 2", "BuyRim", 799, 799, ""},
      {"plain colour for car 2", 2, "SetColor 6", "BuyBasicColor", 600, 100, "Car2BodyColor6"},
      {"texture colour", 3, "SetTexture 9", "BuyTextureColor", 5000, 3800, "Car3TextureColor9"},
      {"neon colour", 1, "NeonColor 14", "BuyNeonColor", 750, 0, "Car1NeonCol14"},
      {"neon, short", 1, "NeonColor 14", "BuyNeonColor", 0, 0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Garage g;
    // The car itself has to be owned too; "Car2" at 1 records that for car 2.
    g.prefs().set_int("Car" + std::to_string(k.car), 1);
    g.prefs().set_int("Coins", k.coins);
    g.enter(k.car);
    // Counted after enter, so keys written on the way into the garage are not taken for the
    // purchase's.
    const std::size_t keys_before = g.prefs().entries().size();
    // The shop is called directly, without its button, so the purchase has to check the balance
    // itself. The price is the difference of the two balances: 5000 to 3800 for texture 9 is 1200.
    g.run(std::string("call Vantor_CustomizerExample.") + k.preview + "\ncall ShopLockSystem." + k.buy + "\n");
    EXPECT_EQ(g.prefs().get_int("Coins", -1), k.coins_after);
    if (*k.key) {
      EXPECT_EQ(g.prefs().get_int(k.key, 0), 1);
      EXPECT_FALSE(Garage::open(g.shop().CoinsError));
    } else {
      EXPECT_EQ(g.prefs().entries().size(), keys_before) << "a refused purchase writes nothing";
      EXPECT_TRUE(Garage::open(g.shop().CoinsError)) << "and tells the player why";
    }
  }
}

// A store that cannot write keeps neither the coins nor the item, and the player is told.
TEST(Shop, APurchaseTheStoreCannotKeepIsKeptNotAtAll) {
  // Declared before the garage and therefore destroyed after it, so it is there for as long as the
  // garage may write.
  FaultVfs vfs;
  Garage g;
  g.prefs().set_int("Coins", 5000);
  g.enter();
  g.call("Vantor_CustomizerExample.ChangeWheelsBySlider", "4");
  // Armed only now, so that the write that fails is the purchase's and not one made while entering
  // or previewing.
  vfs.fail_write(1);
  g.call("ShopLockSystem.BuyRim");
  vfs.heal();
  EXPECT_EQ(g.prefs().get_int("Coins", -1), 5000);
  EXPECT_FALSE(g.prefs().has("Car0BuyRim4"));
  EXPECT_TRUE(Garage::open(g.shop().CoinsError));
  // Buying an owned rim is free, so the fall from 5000 to 4000 also shows that the failed attempt
  // left no ownership behind in memory.
  g.call("ShopLockSystem.BuyRim");
  EXPECT_EQ(g.prefs().get_int("Coins", -1), 4000);
  EXPECT_EQ(g.prefs().get_int("Car0BuyRim4", 0), 1);
}

// The notice is modal: what lies behind it (the cards, Buy, the way back) waits until it closes.
TEST(Shop, TheNoticeOfARefusedPurchaseIsModalAndClosesWithItsButton) {
  Garage g;
  g.enter();
  open_panel(g, "PaintBtn", "CandyBtn");
  g.tap(g.flow().CandyColorPanel, "Card3");
  g.frames(1);
  g.tap(g.shop().TextureBuyBtn->parent(), "BuyBtn");
  ASSERT_TRUE(Garage::open(g.shop().CoinsError));
  for (const Object* behind : {g.flow().CandyColorPanel->find_child("Card4"), g.shop().TextureBuyBtn,
                                g.flow().MainButtons->parent()->find_child("GarageBackBtn")}) {
    ASSERT_NE(behind, nullptr);
    // Finds what a tap at the middle of the covered object would hit, then climbs the parents.
    // Ending at the notice means that it or something inside it takes the tap; ending at null
    // means that it does not.
    const Object* top = tap_target(g.engine(), screen_rect(*behind)->centre());
    while (top && top != g.shop().CoinsError) top = top->parent();
    EXPECT_EQ(top, g.shop().CoinsError) << behind->path() << " answers behind the notice";
    EXPECT_NE(g.script("press " + behind->path() + "\n").find("is covered by"), std::string::npos);
  }
  // The notice lies over the panel without closing it, so the player is back at the same cards
  // afterwards.
  EXPECT_TRUE(Garage::open(g.flow().CandyColorPanel));
  g.tap(g.shop().CoinsError, "CloseBtn");
  EXPECT_FALSE(Garage::open(g.shop().CoinsError));
  EXPECT_TRUE(Garage::open(g.flow().CandyColorPanel));
}

// Two presses of Buy in one frame (two fingers, a finger and a key) arrive before the button
// hides: the second finds the item owned and costs nothing.
TEST(Shop, AColourBoughtForOneCarIsNotOwnedByAnotherAndBuyingAgainCostsNothing) {
  Garage g;
  g.prefs().set_int("Car2", 1);
  g.prefs().set_int("Car3", 1);
  g.prefs().set_int("Coins", 2000);
  g.enter(2);
  // No frame runs between the two purchases, so nothing on screen can change in time to stop the
  // second. The colour costs 500: 2000 becomes 1500, where a double charge would leave 1000.
  g.run("call Vantor_CustomizerExample.SetColor 6\ncall ShopLockSystem.BuyBasicColor\ncall ShopLockSystem.BuyBasicColor\n");
  EXPECT_EQ(g.prefs().get_int("Coins", -1), 1500) << "charged once";
  EXPECT_EQ(g.prefs().get_int("Car2BodyColor6", 0), 1);
  // The same for a rim at 800: 1500 becomes 700. A second charge could not be paid and would leave
  // 700 as well, so this balance alone does not tell the two apart.
  g.run("call Vantor_CustomizerExample.ChangeWheelsBySlider 2\ncall ShopLockSystem.BuyRim\ncall ShopLockSystem.BuyRim\n");
  EXPECT_EQ(g.prefs().get_int("Coins", -1), 700) << "a rim too";
  g.run("call CanvasManager.OpenClass 3\nframes 1\n");
  open_panel(g, "PaintBtn", "BasicBtn");
  g.run("call Vantor_CustomizerExample.SetColor 6\nframes 1\n");
  EXPECT_TRUE(Garage::open(g.shop().BasicBuyBtn)) << "car 3 does not own car 2's colour";
}

// Unlike colours and rims, a wheel setting is never owned: each save costs 300, so two saves take
// 1000 to 700 and then to 400.
TEST(Shop, WheelSettingsArePaidAtEverySave) {
  Garage g;
  g.prefs().set_int("Coins", 1000);
  g.enter();
  Vantor_CarControllerV3* car = nullptr;
  g.engine().build_scene([&](Engine& e) {
    VehicleBuild def;
    def.name = "TestCar";
    def.position = {40.f, 0.f, 40.f};
    car = &build_vehicle(e, def);
  });
  g.frames(1);
  // The wheel panel works on the active player's car, so the test is only meaningful once the new
  // car has become that.
  ASSERT_EQ(Vantor_CarControllerV3::active_player(), car);
  open_panel(g, "WheelsBtn", "CamberBtn");
  g.run("value " + g.flow().ChamberPanel->path() + "/FrontCamber -3\n");
  g.tap(g.flow().ChamberPanel, "SaveBtn");
  EXPECT_EQ(g.prefs().get_int("Coins", -1), 700);
  // The key holds the car's name, TestCar, between the prefix and the setting, and the value is
  // stored as text.
  EXPECT_EQ(g.prefs().get_string("VantorTestCarFrontCamber"), "-3");
  g.run("value " + g.flow().ChamberPanel->path() + "/FrontCamber 2\n");
  g.tap(g.flow().ChamberPanel, "SaveBtn");
  EXPECT_EQ(g.prefs().get_int("Coins", -1), 400);
  EXPECT_EQ(g.prefs().get_string("VantorTestCarFrontCamber"), "2");
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  EXPECT_FLOAT_EQ(car->tuning().front_camber, 2.f) << "what was paid for stays after Back";

  // One coin less than the 300 a save costs.
  g.prefs().set_int("Coins", 299);
  g.tap(g.flow().WheelButtons, "CamberBtn");
  g.run("value " + g.flow().ChamberPanel->path() + "/FrontCamber 5\n");
  // The purchase is called directly with 5 on the slider; the stored "2" must survive it.
  g.call("ShopLockSystem.BuyWheelSetting");
  EXPECT_EQ(g.prefs().get_string("VantorTestCarFrontCamber"), "2") << "too few coins saves nothing";
  EXPECT_TRUE(Garage::open(g.shop().CoinsError));
}

// ---------------------------------------------------------------------------------------------
TEST(Shop, ABoughtAndSelectedLookIsKeptAfterAReload) {
  Garage g;
  g.prefs().set_int("Coins", 5000);
  g.enter();
  open_panel(g, "PaintBtn", "ArmyBtn");
  g.tap(g.flow().ArmyColorPanel, "Card11");
  g.frames(1);
  g.tap(g.shop().TextureBuyBtn->parent(), "BuyBtn");
  // Gives the buy button a frame to hide; until then it lies over the select button and would take
  // the next tap.
  g.frames(1);
  g.tap(g.flow().ArmyColorPanel, "SelectBtn");
  EXPECT_EQ(g.prefs().get_int("Coins", -1), 3800);
  g.reload();
  g.frames(1);
  // Checked on the car's body itself, so the saved choice must have been read and applied, not
  // merely stored.
  EXPECT_EQ(g.body().main_texture, g.slot(11));
}

}  // namespace
}  // namespace bl::test
