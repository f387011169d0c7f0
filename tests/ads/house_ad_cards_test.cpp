// The house adverts' cards from their file: pictures and their colours read as written, and a
// card that does not fit named in the log with the plain cards standing in.
#include <gtest/gtest.h>

#include <string>

#include "platform/ads/house_ad_cards.h"
#include "platform/core/log.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

using test::TempFolder;

// The text goes between the brackets as it stands, so it may hold several cards split by commas.
// Banner and rewarded get one plain card each, leaving the interstitial list as the part under
// test.
std::string file_with_interstitial(const std::string& card) {
  return R"({"banner": [{"title": "B"}], "rewarded": [{"title": "R"}], "interstitial": [)" + card + "]}";
}

TEST(HouseAdCards, PicturesAndTheirColoursAreReadAsWritten) {
  TempFolder folder;
  // Three cards: picture with colour, picture alone, and neither. The colour mixes upper and lower
  // case hex digits, and both must read.
  test::write_bytes(folder / "ads.json",
                    file_with_interstitial(R"({"title": "Meet the Kestrel", "body": "A coupe.", "picture": "car", "color": "#7A1E9c"},
                                              {"title": "Levels", "picture": "bay"}, {"title": "Plain"})"));
  const HouseAdCards cards = read_house_ad_cards(folder / "ads.json");
  // Stops the test before the indexing below if a card is missing.
  ASSERT_EQ(cards.interstitial.size(), 3u);
  const AdPicture& car = cards.interstitial[0].picture;
  EXPECT_EQ(car.kind, "car");
  // Each pair of hex digits becomes a share of 255: 7A is 122, so red is about 0.478.
  EXPECT_NEAR(car.r, 0x7A / 255.f, 1e-6f);
  EXPECT_NEAR(car.g, 0x1E / 255.f, 1e-6f);
  EXPECT_NEAR(car.b, 0x9C / 255.f, 1e-6f);
  EXPECT_EQ(cards.interstitial[1].picture.kind, "bay");
  EXPECT_NEAR(cards.interstitial[1].picture.g, AdPicture{}.g, 1e-6f) << "no colour: the accent";
  EXPECT_EQ(cards.interstitial[2].picture.kind, "");
  EXPECT_EQ(cards.banner[0].title, "B");
}

TEST(HouseAdCards, ABadPictureOrColourIsNamedAndThePlainCardsStandIn) {
  // A card with one bad member, and a piece of the log line it must cause; the text is searched
  // for, so it need not be the whole line.
  struct Case {
    const char* card;
    const char* said;
  };
  // An unknown name and a wrong type for the picture; for the colour a word, one digit too few, a
  // digit that is not hex, and an array.
  const Case cases[] = {
      {R"({"title": "T", "picture": "plane"})", "interstitial[0].picture must be one of car, bay, neon, stars"},
      {R"({"title": "T", "picture": 3})", "interstitial[0].picture must be one of"},
      {R"({"title": "T", "color": "red"})", "interstitial[0].color must be a colour written #rrggbb"},
      {R"({"title": "T", "color": "#12345"})", "interstitial[0].color must be"},
      {R"({"title": "T", "color": "#12345g"})", "interstitial[0].color must be"},
      {R"({"title": "T", "color": [1, 0, 0]})", "interstitial[0].color must be"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps an earlier case's log lines from satisfying this one's
    // search.
    TempFolder folder;
    test::write_bytes(folder / "ads.json", file_with_interstitial(c.card));
    // Opened before the read so that the complaint lands in this file; quiet mode does not keep it
    // out.
    log_open_file(folder / "log.txt");
    log_set_quiet(true);
    const HouseAdCards cards = read_house_ad_cards(folder / "ads.json");
    log_set_quiet(false);
    // Closed before the file is read back and before the folder goes away.
    log_close_file();
    EXPECT_EQ(cards.interstitial.size(), 1u) << c.card;
    EXPECT_EQ(cards.interstitial[0].title, plain_house_ad_cards().interstitial[0].title) << c.card;
    EXPECT_NE(test::read_bytes(folder / "log.txt").find(c.said), std::string::npos) << c.card;
  }
}

// The shipped file reads whole (the plain cards carry no picture), and every card shows one.
TEST(HouseAdCards, EveryShippedCardReadsWithAPicture) {
  log_set_quiet(true);
  // The build must define BAYLINE_CONTENT_DIR as a string, or this does not compile.
  const HouseAdCards cards = read_house_ad_cards(std::filesystem::path(BAYLINE_CONTENT_DIR) / "house_ads.json");
  log_set_quiet(false);
  for (const auto* list : {&cards.banner, &cards.interstitial, &cards.rewarded})
    for (const HouseAdCard& card : *list) EXPECT_NE(card.picture.kind, "") << card.title;
}

}  // namespace
}  // namespace bl
