/*
 * Runs HTTP requests through one libcurl multi handle, driven by whoever calls poll(). send()
 * builds a heap-allocated Transfer that owns what libcurl points into, and hands its easy handle
 * to the multi handle. poll() moves the transfers along, and finish() turns each ended one into a
 * response queued in `ready_`. Only then does poll() run completions, from `running_`, so a
 * completion is never called from inside send() or a libcurl callback. A cancelled request, or one
 * still pending when the client is destroyed, gets no completion call.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/core/log.h"

// Sections:
//   outcome names
//   one transfer: the easy handle and what it collects
//   HttpClient: send, cancel, poll, finish

namespace bl {

// ------------------------------------------------------------------------------------------------
// outcome names
// ------------------------------------------------------------------------------------------------

const char* outcome_name(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Ok: return "ok";
    case HttpOutcome::EmptyBody: return "empty body";
    case HttpOutcome::HttpError: return "HTTP error status";
    case HttpOutcome::ConnectionFailed: return "connection failed";
    case HttpOutcome::TimedOut: return "timed out";
    case HttpOutcome::TooLarge: return "body too large";
    case HttpOutcome::TransferFailed: return "transfer failed";
  }
  return "?";
}

// ------------------------------------------------------------------------------------------------
// one transfer
// ------------------------------------------------------------------------------------------------

struct HttpClient::Transfer {
  RequestId id = 0;
  // Must live as long as the easy handle: libcurl reads the POST body from here without copying
  // it.
  HttpRequest request;
  Completion done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  // Set by the write callback so that finish() can tell an oversized body from other write errors.
  bool too_large = false;
  bool setup_failed = false;
  // libcurl fills this while the transfer runs; when it stays empty, finish() falls back to the
  // generic text for the code.
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The easy handle goes first because it still refers to the header list and to the members of
    // this struct.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

void global_init_once() {
  // libcurl's global set-up is shared by the whole process, so several clients must run it only
  // once.
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (!(info->features & CURL_VERSION_ASYNCHDNS))
      log_warn("net: this libcurl resolves names synchronously; a slow name server can stall a frame");
  });
}

long milliseconds(double seconds) {
  // libcurl reads 0 as "no limit" for the whole transfer and as its default limit for connecting.
  if (seconds <= 0.0) return 0;
  const double ms = seconds * 1000.0;
  // A tiny positive time must not round down to 0 and lose its limit: 0.0004 s is 0.4 ms and
  // becomes 1. The upper cap keeps the value within a 32-bit long.
  return ms > 2.0e9 ? 2000000000L : std::max(1L, long(ms));
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// HttpClient
// ------------------------------------------------------------------------------------------------

HttpClient::HttpClient() {
  global_init_once();
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  auto* multi = static_cast<CURLM*>(multi_);
  // Each easy handle must leave the multi handle before it is cleaned up, and the multi handle
  // goes last.
  for (auto& t : transfers_)
    if (t->easy) curl_multi_remove_handle(multi, t->easy);
  transfers_.clear();
  if (multi) curl_multi_cleanup(multi);
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Completion done) {
  auto t = std::make_unique<Transfer>();
  t->id = next_id_++;
  t->request = std::move(request);
  t->done = std::move(done);
  const HttpRequest& r = t->request;
  // The comparison is case-sensitive, so "get" is refused as unknown.
  const bool known_method = r.method == "GET" || r.method == "POST";
  t->easy = (multi_ && known_method && !r.url.empty()) ? curl_easy_init() : nullptr;
  // Even a request that cannot start reports through its completion, at the next poll(), so the
  // caller already has the id by then.
  if (!t->easy) {
    t->setup_failed = true;
    HttpResponse response;
    response.outcome = HttpOutcome::TransferFailed;
    response.error = !known_method ? "unknown method " + r.method : r.url.empty() ? "no address" : "cannot start";
    ready_.push_back({t->id, std::move(t->done), std::move(response)});
    return t->id;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  // Lets poll() get from a finished easy handle back to its Transfer. The pointer stays good when
  // `transfers_` grows, since the vector moves only the owning pointers.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  // Keeps libcurl from using signals for its timeouts, which do not mix well with threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.follow_redirects ? 1L : 0L);
  // A fourth redirect ends the transfer with an error, which finish() reports as TransferFailed.
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(r.timeout_seconds));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(r.connect_timeout_seconds));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Bayline");
#if LIBCURL_VERSION_NUM >= 0x075700
  // Abandoning a transfer must not wait for a name lookup still running on its resolver thread.
  curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so the body never exceeds the limit: with a limit of 1000 and 900
    // bytes held, a chunk of 200 is refused, while one of 100 still fits.
    if (sink->body.size() + n > sink->request.max_body_bytes) {
      sink->too_large = true;
      return std::size_t(0);  // libcurl ends the transfer with a write error
    }
    sink->body.append(data, n);
    return n;
  });
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  if (r.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    // With an explicit size, a body containing zero bytes is sent whole instead of ending at the
    // first one.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
  }
  for (const std::string& h : r.headers) t->headers = curl_slist_append(t->headers, h.c_str());
  // No "Expect: 100-continue" pause before a POST body.
  t->headers = curl_slist_append(t->headers, "Expect:");
  // libcurl does not copy the list, so the Transfer keeps it until the handle is gone.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  const RequestId id = t->id;
  transfers_.push_back(std::move(t));
  return id;
}

void HttpClient::cancel(RequestId id) {
  // A queued result keeps its place and loses only its completion, so in_flight() still counts it
  // until the next poll(). Clearing `running_` too lets one completion cancel another later in the
  // same batch.
  for (Ready& r : ready_)
    if (r.id == id) r.done = nullptr;
  for (Ready& r : running_)
    if (r.id == id) r.done = nullptr;
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
  transfers_.erase(it);
}

std::size_t HttpClient::in_flight() const { return transfers_.size() + ready_.size(); }

void HttpClient::poll() {
  auto* multi = static_cast<CURLM*>(multi_);
  if (multi && !transfers_.empty()) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // Copied out now because `msg` is no longer valid once finish() removes the handle.
      const int code = int(msg->data.result);
      if (t) finish(*t, code);
    }
  }
  // Completions run last and from a local list: one may send a new request or cancel another.
  if (ready_.empty()) return;
  // What a completion adds to `ready_`, such as a send() that fails at once, waits for the next
  // poll().
  running_.swap(ready_);
  for (std::size_t k = 0; k < running_.size(); ++k) {
    // Moved out first, so a completion that cancels its own id clears an empty slot, not the
    // function being run.
    Completion done = std::move(running_[k].done);
    if (done) done(running_[k].response);
  }
  running_.clear();
}

void HttpClient::finish(Transfer& t, int curl_code) {
  HttpResponse response;
  const auto code = CURLcode(curl_code);
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
  const std::string detail = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
  // Tested before the code, since the refused write would otherwise count as a plain transfer
  // failure.
  if (t.too_large) {
    response.outcome = HttpOutcome::TooLarge;
    response.error = "the body is larger than " + std::to_string(t.request.max_body_bytes) + " bytes";
  } else if (code == CURLE_OK) {
    response.body = std::move(t.body);
    // The status is judged before emptiness: a 404 is an HttpError with or without a body, and its
    // body is kept. A 204 ends up as EmptyBody.
    if (response.status >= 400) {
      response.outcome = HttpOutcome::HttpError;
      response.error = "HTTP " + std::to_string(response.status);
    } else if (response.body.empty()) {
      response.outcome = HttpOutcome::EmptyBody;
      response.error = "empty body (HTTP " + std::to_string(response.status) + ")";
    } else {
      response.outcome = HttpOutcome::Ok;
    }
  } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
             code == CURLE_COULDNT_RESOLVE_PROXY) {
    response.outcome = HttpOutcome::ConnectionFailed;
    response.error = detail;
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response.outcome = HttpOutcome::TimedOut;
    response.error = detail;
  } else {
    response.outcome = HttpOutcome::TransferFailed;
    response.error = detail;
  }
  ready_.push_back({t.id, std::move(t.done), std::move(response)});
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
  const RequestId id = t.id;
  // Destroys `t`, so everything needed from it has been moved or copied by now.
  transfers_.erase(std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& p) { return p->id == id; }));
}

}  // namespace bl
