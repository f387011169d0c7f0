// bayline-collector: receives the game's analytics batches and keeps every event once.
//
//   BAYLINE_ANALYTICS_SECRET=... bayline-collector --port N --db FILE [--host ADDR]
//
// Listens on ADDR (default 127.0.0.1) port N (0: any free port) for POST /collect, checks each
// batch's HMAC-SHA256 signature under the secret (from the environment, never the command line,
// where every user of the machine could read it), and stores the events in the SQLite file FILE
// (collector/collector_store.h), answering each batch with the acknowledgement the game waits for
// (collector/collector_server.h says what a client may send). Prints
// "listening on http://ADDR:PORT/collect" once ready; stops on SIGINT or SIGTERM. Set the game's
// collector_url to that address.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "collector/collector_server.h"
#include "collector/collector_store.h"

namespace {

bl::CollectorServer* g_server = nullptr;
void on_stop(int) {
  if (g_server) g_server->stop();
}

int usage(const char* why) {
  std::fprintf(stderr, "bayline-collector: %s\nusage: BAYLINE_ANALYTICS_SECRET=... bayline-collector --port N --db FILE [--host ADDR]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1", db;
  int port = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return usage(("missing value after " + flag).c_str());
    const std::string value = argv[++i];
    if (flag == "--port") {
      char* end = nullptr;
      const long p = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end || p < 0 || p > 65535) return usage("--port expects a number from 0 to 65535");
      port = int(p);
    } else if (flag == "--db") {
      db = value;
    } else if (flag == "--host") {
      host = value;
    } else {
      return usage(("unknown flag " + flag).c_str());
    }
  }
  if (port < 0 || db.empty()) return usage("--port and --db are required");
  const char* secret = std::getenv("BAYLINE_ANALYTICS_SECRET");
  if (!secret || !*secret) return usage("BAYLINE_ANALYTICS_SECRET is not set: batches could not be checked");

  bl::CollectorStore store(db, secret);
  if (!store.ok()) {
    std::fprintf(stderr, "bayline-collector: cannot open %s: %s\n", db.c_str(), store.error().c_str());
    return 1;
  }
  bl::CollectorServer server(store);
  const int bound = server.bind(host, port);
  if (bound < 0) {
    std::fprintf(stderr, "bayline-collector: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  g_server = &server;
  std::signal(SIGINT, on_stop);
  std::signal(SIGTERM, on_stop);
  std::printf("listening on http://%s:%d/collect\n", host.c_str(), bound);
  std::fflush(stdout);
  server.run();
  std::fprintf(stderr, "bayline-collector: stopped; %lld event(s) kept in %s\n", static_cast<long long>(store.count()),
               db.c_str());
  return 0;
}
