// What the adverts add to scripts:
//
//   ad close        the player closes the full-screen advert in front (fails when none is up)
//   ad drop         the advert's screen goes away without a close, as when the system takes it
//   ad offline on|off   the house ad network (and the engine ad service) lose or get their
//                   connection: loads fail with "Network is offline" while on
//   dump "ads"      {"switch": {"status", "entries": [{"ID", "IsActive"}]},
//                    "banner": {"IsLoaded", "currentAdViewPosition", "ad"} or null,
//                    "interstitial" / "rewarded": {"isLoaded", "didClose", "ad", "failures_in_a_row",
//                                                  "retry_in"} or null,
//                    "engine_service": {"game_id", "placements": {name: state}},
//                    "screen": {"on_screen", "front": advert or null, "stack", "banner"},
//                    "loads": {"banner", "interstitial", "rewarded"}}
//                   where "ad" is the ad object's state ("loading", "loaded", "showing"...) or null
#pragma once

namespace bl {

void register_ads_script();

}  // namespace bl
