/*
 * Adds a "delivery" section to a script's dump, showing how the sending of analytics events
 * stands. Both engine services are looked up anew for each dump: Analytics gives the pending and
 * dropped counts, AnalyticsDelivery the rest. If either is absent the whole section is null.
 */
#include "app/delivery_dump.h"

#include "app/script_registry.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_delivery.h"
#include "platform/core/engine.h"

namespace bl {

void register_delivery_dump() {
  register_dump_section("delivery", [](Engine& engine, nlohmann::json& section) {
    const AnalyticsDelivery* d = engine.service<AnalyticsDelivery>();
    const Analytics* a = engine.service<Analytics>();
    if (!d || !a) {
      section = nullptr;
      return;
    }
    section["collector"] = d->collector_set() ? "set" : "none";
    section["state"] = AnalyticsDelivery::state_name(d->state());
    section["pending"] = a->events().size();
    section["in_flight"] = d->in_flight_events();
    section["delivered"] = d->delivered();
    section["batches"] = d->batches_sent();
    section["failures_in_a_row"] = d->failures_in_a_row();
    section["last_error"] = d->last_error();
    section["dropped_for_size"] = a->dropped_for_size();
  });
}

}  // namespace bl
