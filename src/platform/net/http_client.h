// The game's HTTP client, on libcurl's multi interface. Nothing here blocks: send() only queues a
// transfer, and poll(), called once a frame from the main loop, moves every transfer on as far as
// it can without waiting (name lookups run on libcurl's resolver threads) and then runs the
// completions of the transfers that ended, on the calling (main) thread, in the order they ended.
//
// Destroying the client abandons whatever is still in flight without running its completion and
// without waiting for it, so a server that never answers never delays quitting.
//
// Each request ends in exactly one of these outcomes, told apart so callers can decide:
//   Ok                 a status below 400 and a body that is not empty
//   EmptyBody          a status below 400 and no body (a 204 answer, or an empty file)
//   HttpError          the server answered with a status of 400 or more (the body is kept)
//   ConnectionFailed   no connection: the host is unknown, or refused, or unreachable
//   TimedOut           the request's own time limit passed (connect or transfer)
//   TooLarge           the body went past the request's size limit; the transfer was cut off
//   TransferFailed     the connection broke or the answer was not HTTP
// Only http and https addresses are fetched (a settings file cannot make the game read file://).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bl {

enum class HttpOutcome { Ok, EmptyBody, HttpError, ConnectionFailed, TimedOut, TooLarge, TransferFailed };

const char* outcome_name(HttpOutcome outcome);

struct HttpRequest {
  std::string method = "GET";          // "GET" or "POST"
  std::string url;
  std::string body;                    // sent with POST
  std::vector<std::string> headers;    // "Name: value"
  double timeout_seconds = 30.0;       // the whole request; 0 waits for ever
  double connect_timeout_seconds = 10.0;
  std::size_t max_body_bytes = 1 << 20;
  // Off: a 3xx answer is the request's answer (a POST must not become a GET somewhere else).
  bool follow_redirects = true;
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::TransferFailed;
  long status = 0;      // the HTTP status, 0 when no answer came
  std::string body;
  std::string error;    // what went wrong, one line ("HTTP 404", "Connection refused"); empty for Ok

  bool ok() const { return outcome == HttpOutcome::Ok; }
  bool success_status() const { return status >= 200 && status < 300; }
};

class HttpClient {
 public:
  using RequestId = std::uint64_t;
  using Completion = std::function<void(const HttpResponse&)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues the request; `done` runs in a later poll(). A request that cannot even be set up (an
  // empty address, an unknown method) completes as TransferFailed in the next poll().
  RequestId send(HttpRequest request, Completion done);
  // Abandons a request: its completion never runs. Unknown or finished ids are ignored.
  void cancel(RequestId id);
  // Once a frame: moves transfers on and runs the completions of those that ended.
  void poll();

  std::size_t in_flight() const;
  // Requests sent since the client was made (for the dump and tests).
  std::uint64_t sent_count() const { return next_id_ - 1; }

 private:
  struct Transfer;
  struct Ready {
    RequestId id;
    Completion done;  // null once cancelled
    HttpResponse response;
  };
  void finish(Transfer& t, int curl_code);

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<Ready> ready_;    // ended, completion not yet run
  std::vector<Ready> running_;  // the completions poll() is running now
  RequestId next_id_ = 1;
};

}  // namespace bl
