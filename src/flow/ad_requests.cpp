/*
 * Forwards each request to its hook, skipping a null one.
 */
#include "flow/ad_requests.h"

namespace bl {

void request_interstitial() {
  if (AdHooks::interstitial) AdHooks::interstitial();
}

void request_rewarded() {
  if (AdHooks::rewarded) AdHooks::rewarded();
}

}  // namespace bl
