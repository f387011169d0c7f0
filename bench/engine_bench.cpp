// Engine figures: the indexed tag lookup beside the scan it replaces, and the cost of one headless
// frame of a scene with many live components.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

constexpr int kObjects = 10'000;

// 10,000 tagged objects; the one tagged "Target" is made last, so a scan finds it at the end.
struct TaggedScene {
  TaggedScene() : services("/tmp"), engine(services) {
    for (int i = 0; i + 1 < kObjects; ++i) engine.create("Object" + std::to_string(i)).set_tag("Tag" + std::to_string(i % 50));
    engine.create("Last").set_tag("Target");
  }
  bl::HeadlessServices services;
  bl::Engine engine;
};

void BM_TagLookupIndexed(benchmark::State& state) {
  bl::log_set_quiet(true);
  TaggedScene scene;
  for (auto _ : state) {
    bl::Object* found = scene.engine.find_with_tag("Target");
    benchmark::DoNotOptimize(found);
  }
  if (!scene.engine.find_with_tag("Target")) state.SkipWithError("target not found");
}
BENCHMARK(BM_TagLookupIndexed);

// What a lookup without the index would cost: walk the scene, compare tags, check activation.
void BM_TagLookupLinearScan(benchmark::State& state) {
  bl::log_set_quiet(true);
  TaggedScene scene;
  const std::string_view tag = "Target";
  for (auto _ : state) {
    bl::Object* found = nullptr;
    for (bl::Object* o : scene.engine.roots())
      if (o->tag() == tag && o->active_in_hierarchy()) {
        found = o;
        break;
      }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_TagLookupLinearScan);

class Counter final : public bl::Component {
  BL_COMPONENT(Counter)
 public:
  int count = 0;

 protected:
  void update() override { ++count; }
};

// One headless frame: starts, fixed steps, updates, tasks and after-frame steps over 1,000 live
// components with a trivial per-frame step.
void BM_HeadlessFrame1000Components(benchmark::State& state) {
  bl::log_set_quiet(true);
  bl::HeadlessServices services("/tmp");
  bl::Engine engine(services);
  for (int i = 0; i < 1000; ++i) engine.create("C" + std::to_string(i)).add<Counter>();
  engine.step_frame(1.f / 60.f);  // every start runs here, outside the measurement
  for (auto _ : state) engine.step_frame(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HeadlessFrame1000Components);

}  // namespace

BENCHMARK_MAIN();
