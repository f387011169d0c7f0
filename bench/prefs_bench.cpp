// Saved-progress costs: a cached read beside the SQLite SELECT it replaces, a durable write, and
// the per-frame key and label helpers.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/prefs/pref_key.h"
#include "platform/prefs/pref_store.h"

namespace {

// One store in a temporary folder, filled like a player's after a while: 15 cars with their looks
// and purchases, the progress keys and the flags.
struct BenchStore {
  std::filesystem::path folder;
  std::unique_ptr<bl::PrefStore> store;

  BenchStore() {
    bl::log_set_quiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "bayline-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    store = bl::PrefStore::open(folder / "prefs.db");
    bl::PrefKey key;
    for (int car = 0; car < 15; ++car) {
      store->set_int(key.make("Car", car), car % 2);
      for (const char* part : {"Body", "BodyCol", "BodyColor", "BodyTexture", "Neon", "NeonColor", "Rim"})
        store->set_int(key.make("Car", car, part), car);
      for (int k = 0; k < 10; ++k) {
        store->set_int(key.make("Car", car, "BodyColor", k), 1);
        store->set_int(key.make("Car", car, "BuyRim", k), 1);
      }
    }
    store->set_int("Coins", 123456);
    store->set_string("CompletePer", "no");
  }
  ~BenchStore() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

BenchStore& bench_store() {
  static BenchStore instance;
  return instance;
}

constexpr std::string_view kKey = "Car7BodyColor";

void BM_CachedGetInt(benchmark::State& state) {
  const bl::PrefStore& store = *bench_store().store;
  for (auto _ : state) benchmark::DoNotOptimize(store.get_int(kKey));
}
BENCHMARK(BM_CachedGetInt);

// What every read would cost without the map: a prepared statement kept open, bound, stepped, reset.
void BM_SqliteSelectSameKey(benchmark::State& state) {
  BenchStore& bench = bench_store();
  sqlite3* db = nullptr;
  sqlite3_open_v2((bench.folder / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  for (auto _ : state) {
    sqlite3_bind_text(st, 1, kKey.data(), int(kKey.size()), SQLITE_STATIC);
    int value = -1;
    if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    sqlite3_reset(st);
    benchmark::DoNotOptimize(value);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteSelectSameKey);

// A real write each time (the value alternates), committed and synced before it returns.
void BM_DurableSetInt(benchmark::State& state) {
  bl::PrefStore& store = *bench_store().store;
  int value = 0;
  for (auto _ : state) {
    value ^= 1;
    if (!store.set_int("Coins", 1000 + value)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond);

// The menu start's rewrite of values already stored.
void BM_UnchangedSetInt(benchmark::State& state) {
  bl::PrefStore& store = *bench_store().store;
  store.set_int("Car0", 1);
  for (auto _ : state) benchmark::DoNotOptimize(store.set_int("Car0", 1));
}
BENCHMARK(BM_UnchangedSetInt);

// The per-frame pattern: build a composite key into a reused buffer, then read it.
void BM_PrefKeyMakeAndRead(benchmark::State& state) {
  const bl::PrefStore& store = *bench_store().store;
  bl::PrefKey key;
  int car = 0;
  for (auto _ : state) {
    car = car == 14 ? 0 : car + 1;
    benchmark::DoNotOptimize(store.get_int(key.make("Car", car, "BodyColor", 7)));
  }
}
BENCHMARK(BM_PrefKeyMakeAndRead);

void BM_FormatGroupedIntoReusedString(benchmark::State& state) {
  std::string label;
  long long coins = 1234567;
  for (auto _ : state) {
    bl::format_grouped(label, coins++);
    benchmark::DoNotOptimize(label.data());
  }
}
BENCHMARK(BM_FormatGroupedIntoReusedString);

}  // namespace

BENCHMARK_MAIN();
