// The HTTP client against local servers: every way a request can end is told apart, completions
// run only inside poll(), and nothing waits for a server that never answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "support/local_server.h"

namespace bl {
namespace {

using test::LocalServer;
using test::pump;

// One request, pumped until it completes.
HttpResponse fetch(HttpClient& client, HttpRequest request) {
  // The completion writes into this local through a reference, and pump alternates polling with
  // the check that it has been filled. If pump gives up, the check is only an EXPECT, so the
  // default response goes back and the caller's own comparisons still run.
  std::optional<HttpResponse> got;
  client.send(std::move(request), [&](const HttpResponse& r) { got = r; });
  EXPECT_TRUE(pump([&] { client.poll(); }, [&] { return got.has_value(); })) << "the request never completed";
  return got.value_or(HttpResponse{});
}

HttpRequest get(const std::string& url) {
  HttpRequest r;
  r.url = url;
  return r;
}

// Runs a table of requests one after another through a single client, so a request that failed
// must also leave the client fit for the next one.
TEST(HttpClient, EachWayARequestEndsIsToldApart) {
  LocalServer server([](httplib::Server& s) {
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "text/plain");
    });
    // The 300 ms sleep is six times the 0.05 s limit of the case that asks for it, so the time
    // limit ends that request before the answer exists.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content("late", "text/plain");
    });
  });
  const int refused = test::refused_port();
  struct Case {
    const char* name;
    std::string url;
    std::size_t max_body;
    double timeout;
    HttpOutcome outcome;
    long status;
    // Null means the body isn't compared, which differs from "", where the body must be empty.
    const char* body;
  };
  // The two /big rows pin the limit as inclusive: the same 5000 bytes are TooLarge under a limit
  // of 4096 and Ok under 5000. The oversized one still reports status 200 but hands over no
  // partial body.
  const Case cases[] = {
      {"good body", server.url("/ok"), 1 << 20, 5.0, HttpOutcome::Ok, 200, "hello"},
      {"empty body", server.url("/empty"), 1 << 20, 5.0, HttpOutcome::EmptyBody, 200, ""},
      {"404", server.url("/missing"), 1 << 20, 5.0, HttpOutcome::HttpError, 404, "not here"},
      {"500", server.url("/broken"), 1 << 20, 5.0, HttpOutcome::HttpError, 500, ""},
      {"body over the limit", server.url("/big"), 4096, 5.0, HttpOutcome::TooLarge, 200, ""},
      {"body at the limit", server.url("/big"), 5000, 5.0, HttpOutcome::Ok, 200, nullptr},
      {"too slow for its time limit", server.url("/slow"), 1 << 20, 0.05, HttpOutcome::TimedOut, 0, ""},
      {"refused connection", "http://127.0.0.1:" + std::to_string(refused) + "/", 1 << 20, 5.0,
       HttpOutcome::ConnectionFailed, 0, ""},
      {"not http or https", "file:///etc/passwd", 1 << 20, 5.0, HttpOutcome::TransferFailed, 0, ""},
      {"no address", "", 1 << 20, 5.0, HttpOutcome::TransferFailed, 0, ""},
  };
  HttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest r = get(c.url);
    r.max_body_bytes = c.max_body;
    r.timeout_seconds = c.timeout;
    const HttpResponse got = fetch(client, r);
    // Comparing names instead of enum values makes a failure print readable words, and the
    // std::string on one side makes it a comparison of text.
    EXPECT_EQ(outcome_name(got.outcome), std::string(outcome_name(c.outcome))) << got.error;
    // Rows with status 0 ended without an answer, and their status is left unchecked.
    if (c.status) {
      EXPECT_EQ(got.status, c.status);
    }
    if (c.body) {
      EXPECT_EQ(got.body, c.body);
    }
    // Error text is present for every outcome except Ok, so an empty body with status 200 must
    // carry one too.
    EXPECT_EQ(got.error.empty(), c.outcome == HttpOutcome::Ok) << got.error;
  }
  EXPECT_EQ(client.in_flight(), 0u);
}

// The error statuses start at 400: below it an answer with a body is a good one.
TEST(HttpClient, AnErrorStatusStartsAt400) {
  LocalServer server([](httplib::Server& s) {
    // The handler answers with whatever number the path ends in: /status/399 captures "399" and is
    // answered with status 399.
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("answer", "text/plain");
    });
  });
  struct Case {
    long status;
    HttpOutcome outcome;
    const char* error;
  };
  // 399 and 400 sit on either side of the boundary, so moving it by one in either direction fails
  // a row.
  const Case cases[] = {{200, HttpOutcome::Ok, ""},
                        {399, HttpOutcome::Ok, ""},
                        {400, HttpOutcome::HttpError, "HTTP 400"},
                        {401, HttpOutcome::HttpError, "HTTP 401"}};
  HttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const HttpResponse got = fetch(client, get(server.url("/status/" + std::to_string(c.status))));
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(outcome_name(got.outcome), std::string(outcome_name(c.outcome)));
    EXPECT_EQ(got.error, c.error);
    EXPECT_EQ(got.body, "answer") << "the body is kept either way";
  }
}

TEST(HttpClient, PostSendsItsBodyAndHeaders) {
  // Declared before the server because its handler writes to them by reference. They are filled
  // before the response goes out, so they are ready to read once fetch has returned.
  std::string seen_body, seen_header;
  LocalServer server([&](httplib::Server& s) {
    s.Post("/in", [&](const httplib::Request& req, httplib::Response& res) {
      seen_body = req.body;
      seen_header = req.get_header_value("X-Test");
      res.status = 204;
    });
  });
  HttpClient client;
  HttpRequest r = get(server.url("/in"));
  r.method = "POST";
  // The explicit length is needed: built from the literal alone, the string would stop at the zero
  // byte after 17 characters instead of holding all 23.
  r.body = std::string("line one\nline two\0three", 23);
  r.headers = {"X-Test: 42", "Content-Type: application/x-ndjson"};
  const HttpResponse got = fetch(client, r);
  // A 204 carries no body, so the outcome is EmptyBody although the status counts as success; a
  // caller that expects no answer text has to look at the status.
  EXPECT_EQ(got.outcome, HttpOutcome::EmptyBody);
  EXPECT_TRUE(got.success_status());
  EXPECT_EQ(seen_body, r.body) << "the body goes out byte for byte, a zero byte included";
  EXPECT_EQ(seen_header, "42");
}

TEST(HttpClient, CompletionsRunOnlyInsidePollAndMaySendMore) {
  LocalServer server([](httplib::Server& s) {
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
  });
  HttpClient client;
  int completed = 0;
  bool inside_poll = false;
  std::vector<bool> ran_inside;
  // A std::function rather than auto, because the lambda passes itself to send again. The first
  // send plus one from each of the first two completions makes three requests.
  std::function<void(const HttpResponse&)> again = [&](const HttpResponse&) {
    ran_inside.push_back(inside_poll);
    if (++completed < 3) client.send(get(server.url("/ok")), again);
  };
  client.send(get(server.url("/ok")), again);
  // Nothing has been polled yet, so a completion counted here would have run inside send.
  EXPECT_EQ(completed, 0);
  ASSERT_TRUE(pump(
      [&] {
        // The flag is up only for the length of poll, so a completion run from anywhere else on
        // this thread records false.
        inside_poll = true;
        client.poll();
        inside_poll = false;
      },
      [&] { return completed == 3; }));
  EXPECT_EQ(ran_inside, std::vector<bool>(3, true));
  EXPECT_EQ(client.sent_count(), 3u);
}

TEST(HttpClient, ACancelledRequestNeverCompletes) {
  test::SilentServer silent;
  HttpClient client;
  bool ran = false;
  const auto id = client.send(get(silent.url("/")), [&](const HttpResponse&) { ran = true; });
  // These polls let the request get under way before it is cancelled; the ones after the cancel
  // give a wrongly kept completion its chance to run.
  for (int k = 0; k < 20; ++k) client.poll();
  client.cancel(id);
  for (int k = 0; k < 20; ++k) client.poll();
  EXPECT_FALSE(ran);
  EXPECT_EQ(client.in_flight(), 0u);
}

// Two requests that end in the same poll (neither can even start: no address), each of whose
// completions cancels the other: whichever runs first, the other never runs.
TEST(HttpClient, ACompletionCancellingAnotherThatEndedInTheSamePollStopsIt) {
  HttpClient client;
  std::vector<int> ran;
  // Both ids exist before either send because the completions read them by reference when they
  // run, by which time both have been assigned.
  HttpClient::RequestId first = 0, second = 0;
  first = client.send(get(""), [&](const HttpResponse&) {
    ran.push_back(1);
    client.cancel(second);
  });
  second = client.send(get(""), [&](const HttpResponse&) {
    ran.push_back(2);
    client.cancel(first);
  });
  // The second poll would expose a cancelled completion that was merely put off instead of
  // dropped.
  client.poll();
  client.poll();
  EXPECT_EQ(ran.size(), 1u) << "both completions ran";
  EXPECT_EQ(client.in_flight(), 0u);
}

// A server that takes the connection and never answers: the request stays in flight while the
// frames go on, and destroying the client (quitting) abandons it without waiting or calling back.
TEST(HttpClient, AServerThatNeverAnswersHoldsNothingUp) {
  test::SilentServer silent;
  // Declared outside the client's scope so it is still alive while the client is destroyed, and a
  // callback made from the destructor would show up in the last check.
  bool ran = false;
  {
    HttpClient client;
    HttpRequest r = get(silent.url("/files/AdsJsonVelmora.txt"));
    // With a limit this long a timeout can't be what ends the request, and a destructor that
    // waited for it would hang the test.
    r.timeout_seconds = 1000000.0;
    client.send(r, [&](const HttpResponse&) { ran = true; });
    // 200 polls with at least 200 microseconds between them cover 40 ms or more.
    for (int k = 0; k < 200; ++k) {
      client.poll();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(client.in_flight(), 1u);
  }
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace bl
