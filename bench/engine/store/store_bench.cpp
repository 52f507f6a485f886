// The store's two costs: a durable write (one committed, fully synced transaction) and a read
// from the cache. The game writes only on progress events, so the write figure bounds how
// long such an event may stall a frame; reads may happen every frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "engine/log/log.h"
#include "engine/store/sqlite_store.h"

namespace {

constexpr int writeCount = 10000;
constexpr int readCount = 1000000;

// A store file in its own temp folder, removed afterwards. SIGNRUNNER_BENCH_DIR picks another
// parent folder, to measure on a particular disk.
class BenchStoreFile {
 public:
  BenchStoreFile() {
    const char* parent = std::getenv("SIGNRUNNER_BENCH_DIR");
    folder_ = (parent ? std::filesystem::path(parent) : std::filesystem::temp_directory_path()) /
              ("signrunner-store-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder_);
  }
  ~BenchStoreFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string path() const { return (folder_ / "progress.db").string(); }

 private:
  std::filesystem::path folder_;
};

void durableWrite(benchmark::State& state) {
  BenchStoreFile file;
  std::ostringstream sink;
  sr::Log log;
  log.useStream(sink);
  std::unique_ptr<sr::SqliteStore> store = sr::SqliteStore::open(file.path(), log);
  if (!store) {
    state.SkipWithError("could not open the store");
    return;
  }
  std::int32_t value = 0;
  for (auto _ : state) {
    if (!store->setInt("GemBank", ++value)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(durableWrite)->Iterations(writeCount)->Unit(benchmark::kMicrosecond)->UseRealTime();

void cachedRead(benchmark::State& state) {
  BenchStoreFile file;
  std::ostringstream sink;
  sr::Log log;
  log.useStream(sink);
  std::unique_ptr<sr::SqliteStore> store = sr::SqliteStore::open(file.path(), log);
  if (!store) {
    state.SkipWithError("could not open the store");
    return;
  }
  // A store about the size the game keeps, so the lookup walks a realistic tree.
  const char* keys[] = {"CurrentLevelNumber",
                        "GemBank",
                        "SceneNumber",
                        "KickLevel",
                        "MusicOn",
                        "SoundOn",
                        "GotFire",
                        "GotIce"};
  for (const char* key : keys) store->setInt(key, 1);
  const std::string key = "CurrentLevelNumber";
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key, 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(cachedRead)->Iterations(readCount)->Unit(benchmark::kNanosecond);

}  // namespace
