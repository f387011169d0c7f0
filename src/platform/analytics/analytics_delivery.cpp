/*
 * Sends the oldest outbox events as one signed batch at a time. poll() builds the request and
 * keeps its id, its events' identities and its signature; on_answer() checks the reply against
 * them, then either takes the events out of the outbox or sets the time before which poll() stays
 * quiet. A non-zero request id is the gate that stops a second batch from starting.
 */
#include "platform/analytics/analytics_delivery.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/analytics/hmac_sha256.h"
#include "platform/core/log.h"

namespace bl {

AnalyticsDelivery::AnalyticsDelivery(Analytics& analytics, HttpClient& http, DeliveryConfig config)
    : analytics_(analytics), http_(http), config_(std::move(config)), dice_(config_.seed) {
  // A zero here would send empty batches and never drain the outbox.
  if (config_.batch_max == 0) config_.batch_max = 1;
  if (config_.collector_url.empty()) {
    off_ = true;
    log_info("analytics: no collector is set; events stay in the outbox");
  } else if (!analytics_.has_secret_key()) {
    off_ = true;
    log_warn("analytics: a collector is set but no secret key to sign with; nothing is sent");
  }
}

AnalyticsDelivery::~AnalyticsDelivery() {
  // A batch still in flight stays in the outbox: the next run sends it again.
  if (request_) http_.cancel(request_);
}

const char* AnalyticsDelivery::state_name(State state) {
  switch (state) {
    case State::Off: return "off";
    case State::Idle: return "idle";
    case State::Sending: return "sending";
    case State::Waiting: return "waiting to retry";
  }
  return "?";
}

// Waiting is judged by the time of the last poll(), and turns to Idle once the retry is due, even
// though the failure count still stands.
AnalyticsDelivery::State AnalyticsDelivery::state() const {
  if (off_) return State::Off;
  if (request_) return State::Sending;
  if (failures_in_a_row_ > 0 && now_ < retry_at_) return State::Waiting;
  return State::Idle;
}

// With the defaults, 1 failure gives 1 s, 4 give 8 s, and 7 reach 64 s, cut to 60. The loop stops
// at the maximum, so a long run of failures cannot overflow the wait.
double AnalyticsDelivery::backoff_seconds(int failures_in_a_row) const {
  double wait = config_.first_retry_seconds;
  for (int k = 1; k < failures_in_a_row && wait < config_.max_retry_seconds; ++k) wait *= 2.0;
  return std::min(wait, config_.max_retry_seconds);
}

void AnalyticsDelivery::poll(double now) {
  now_ = now;
  if (off_ || request_ || now < retry_at_) return;
  const std::vector<AnalyticsEvent>& events = analytics_.events();
  if (events.empty()) return;
  const std::size_t count = std::min(events.size(), config_.batch_max);
  HttpRequest request;
  request.method = "POST";
  request.url = config_.collector_url;
  request.timeout_seconds = config_.timeout_seconds;
  request.connect_timeout_seconds = config_.timeout_seconds;
  request.max_body_bytes = 64 * 1024;
  request.follow_redirects = false;
  in_flight_.clear();
  // The first record is taken whatever its size, since stopping at zero would send an empty body
  // and leave the same event at the head.
  for (std::size_t k = 0; k < count; ++k) {
    const std::string record = to_record(events[k]);
    // The collector takes batches of up to 256 KiB: a batch of long records (an old outbox) ends
    // early rather than being refused for ever.
    if (k > 0 && request.body.size() + record.size() + 1 > kMaxBatchBytes) break;
    request.body += record;
    request.body += '\n';
    // Identities are copied, not positions, because events() can change while the request is out.
    in_flight_.push_back({events[k].session, events[k].sequence});
  }
  // The signature covers the exact bytes sent, so the body must be complete by now. The same
  // digits name the batch in the acknowledgement.
  in_flight_batch_ = hmac_sha256_hex(analytics_.secret_key(), request.body);
  request.headers = {"Content-Type: application/x-ndjson", "X-Bayline-Game-Key: " + analytics_.game_key(),
                     "X-Bayline-Signature: sha256=" + in_flight_batch_};
  ++batches_sent_;
  request_ = http_.send(std::move(request), [this](const HttpResponse& r) { on_answer(r); });
}

namespace {

// Empty when `response` is the collector's acknowledgement of all `count` events of `batch`;
// else why it is not, for the log.
std::string not_acknowledged(const HttpResponse& response, const std::string& batch, std::size_t count) {
  if (response.status >= 300 && response.status < 400)
    return "the collector's address redirects (HTTP " + std::to_string(response.status) + "), which is not followed";
  // An empty body passes here so that the status is judged first: a 204 is reported as HTTP 204.
  if (response.outcome != HttpOutcome::Ok && response.outcome != HttpOutcome::EmptyBody)
    return response.error.empty() ? outcome_name(response.outcome) : response.error;
  if (response.status != 200) return "HTTP " + std::to_string(response.status) + " is not an acknowledgement";
  // With exceptions off, bad JSON gives a discarded value, which the is_object() test below turns
  // away.
  const nlohmann::json j = nlohmann::json::parse(response.body, nullptr, false);
  if (!j.is_object() || !j.contains("batch") || !j.contains("kept"))
    return "HTTP 200 without the collector's acknowledgement";
  if (!j["batch"].is_string() || j["batch"].get<std::string>() != batch)
    return "the acknowledgement names another batch";
  if (!j["kept"].is_number_unsigned() || j["kept"].get<std::uint64_t>() != count)
    return "the collector kept fewer events than the batch holds";
  return {};
}

}  // namespace

void AnalyticsDelivery::on_answer(const HttpResponse& response) {
  request_ = 0;
  const std::string why = not_acknowledged(response, in_flight_batch_, in_flight_.size());
  if (why.empty()) {
    const std::size_t n = in_flight_.size();
    // On failure the events stay and go out again, so delivered_ counts acknowledged sends and can
    // count one event twice.
    if (!analytics_.remove_delivered(in_flight_))
      log_warn("analytics: %zu delivered event(s) could not be taken out of the outbox; they go again", n);
    delivered_ += n;
    if (failures_in_a_row_ > 0) log_info("analytics: the collector takes events again");
    failures_in_a_row_ = 0;
    retry_at_ = now_;
    last_error_.clear();
    in_flight_.clear();
    return;
  }
  ++failures_in_a_row_;
  last_error_ = why;
  std::uniform_real_distribution<double> jitter(0.5, 1.0);
  // The third failure in a row has a base of 4 s by default, so the wait falls between 2 and 4 s.
  const double wait = backoff_seconds(failures_in_a_row_) * jitter(dice_);
  retry_at_ = now_ + wait;
  log_info("analytics: a batch of %zu event(s) was not delivered (%s); trying again in %.1f s", in_flight_.size(),
           last_error_.c_str(), wait);
  // The next poll() builds its batch afresh from the outbox, so a retry may hold more events and
  // carry another signature.
  in_flight_.clear();
}

}  // namespace bl
