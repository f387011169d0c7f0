// What the analytics delivery adds to the dump:
//   dump "delivery"  {"collector": "set" | "none", "state": "off" | "idle" | "sending" |
//                     "waiting to retry", "pending": events in the outbox, "in_flight": events in the
//                     batch being sent, "delivered": events acknowledged this run, "batches": batches
//                     sent, "failures_in_a_row": n, "last_error": text, "dropped_for_size": n}
#pragma once

namespace bl {

void register_delivery_dump();

}  // namespace bl
