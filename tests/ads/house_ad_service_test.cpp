// The house engine ad service on its own: a placement that fails to fill is tried again and,
// with a fill rate below 1, becomes ready later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_frequency_cap.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/house_ad_cards.h"
#include "platform/ads/house_ad_service.h"
#include "platform/core/log.h"

namespace bl {
namespace {

TEST(HouseAdService, APlacementThatFailedToFillIsReadyLater) {
  log_set_quiet(true);
  AdScreen screen;
  AdFrequencyCap cap(screen, 0.f);
  HouseAdsConfig config;
  config.fill_rate = 0.3;
  config.seed = 5;
  HouseAdService service(screen, cap, plain_house_ad_cards(), config);
  service.initialize("test");
  struct Seen {
    bool failed = false, ready_after_failing = false;
  };
  std::vector<Seen> seen(service.placements().size());
  // A minute of frames: at 0.3 a load fills about one time in three, and the wait between tries
  // is at most 8 s, so each placement fails and fills many times over.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    service.poll(1.f / 60.f);
    for (std::size_t k = 0; k < seen.size(); ++k) {
      const HouseAdService::Placement& p = service.placements()[k];
      if (p.state == AdObjectState::Failed) seen[k].failed = true;
      if (seen[k].failed && service.is_ready(p.name)) seen[k].ready_after_failing = true;
    }
  }
  log_set_quiet(false);
  ASSERT_EQ(seen.size(), 2u);
  for (std::size_t k = 0; k < seen.size(); ++k) {
    SCOPED_TRACE(service.placements()[k].name);
    EXPECT_TRUE(seen[k].failed) << "the dice never failed a load: the case shows nothing";
    EXPECT_TRUE(seen[k].ready_after_failing);
  }
}

}  // namespace
}  // namespace bl
