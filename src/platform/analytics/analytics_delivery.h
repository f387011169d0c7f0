// Delivery of the analytics outbox to a collector: the events go in batches, oldest first, each
// batch one HTTP POST whose body is the events' outbox records, one per line (JSON Lines), signed
// with an HMAC-SHA256 of the body under the secret key:
//   POST <collector_url>
//   Content-Type: application/x-ndjson
//   X-Bayline-Game-Key: <game key>
//   X-Bayline-Signature: sha256=<64 hex digits>
// An event leaves the outbox only once the collector has acknowledged the batch holding it: a 200
// whose JSON body names the batch (the signature's hex digits) and the count of its events kept,
//   {"batch":"<64 hex digits>","kept":N}
// A 2xx without it (a login page, a proxy's own answer) proves nothing about the events, and a
// redirect is not followed (it would turn the POST into a GET of another page): both are failures
// like any other. So every event arrives at least once; its identity is its session id and
// sequence number, and the collector drops the copies a lost answer makes us send again. A failed
// batch (no connection, a time-out, any other answer) is sent again after a wait that doubles from
// first_retry_seconds up to max_retry_seconds, each wait shortened by a random share of up to a
// half (jitter), so many players do not all come back at once.
//
// With no collector URL, or no secret key to sign with, nothing is sent and nothing changes.
// poll() runs once a frame on the main thread with the run's real time; the HTTP client never
// blocks it.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/analytics/analytics.h"
#include "platform/net/http_client.h"

namespace bl {

// A batch's body stops short of this, so that it fits well inside what the collector takes.
inline constexpr std::size_t kMaxBatchBytes = 128 * 1024;

struct DeliveryConfig {
  std::string collector_url;
  std::size_t batch_max = 100;
  double first_retry_seconds = 1.0;
  double max_retry_seconds = 60.0;
  double timeout_seconds = 10.0;
  std::uint64_t seed = 1;
};

class AnalyticsDelivery {
 public:
  enum class State { Off, Idle, Sending, Waiting };

  AnalyticsDelivery(Analytics& analytics, HttpClient& http, DeliveryConfig config);
  ~AnalyticsDelivery();
  AnalyticsDelivery(const AnalyticsDelivery&) = delete;
  AnalyticsDelivery& operator=(const AnalyticsDelivery&) = delete;

  // `now`: seconds of real time since the run began.
  void poll(double now);

  State state() const;
  bool collector_set() const { return !config_.collector_url.empty(); }
  static const char* state_name(State state);
  std::uint64_t delivered() const { return delivered_; }
  std::uint64_t batches_sent() const { return batches_sent_; }
  int failures_in_a_row() const { return failures_in_a_row_; }
  double retry_at() const { return retry_at_; }
  const std::string& last_error() const { return last_error_; }
  std::size_t in_flight_events() const { return in_flight_.size(); }

  // The wait after `failures_in_a_row` failures, before jitter.
  double backoff_seconds(int failures_in_a_row) const;

 private:
  void on_answer(const HttpResponse& response);

  Analytics& analytics_;
  HttpClient& http_;
  DeliveryConfig config_;
  bool off_ = false;
  std::mt19937_64 dice_;
  HttpClient::RequestId request_ = 0;
  std::vector<EventId> in_flight_;
  std::string in_flight_batch_;  // the batch's name, as the collector's acknowledgement gives it
  double now_ = 0.0;
  double retry_at_ = 0.0;
  int failures_in_a_row_ = 0;
  std::uint64_t delivered_ = 0;
  std::uint64_t batches_sent_ = 0;
  std::string last_error_;
};

}  // namespace bl
