// The store's costs: a durable write (one committed, fully synced transaction) of one key and
// of two together (a purchase), a read from the cache, and the open with its whole-file check.
// The game writes only on progress events, so the write figure bounds how long such an event
// may stall a frame; reads may happen every frame; the open happens once, at boot.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "engine/log/log.h"
#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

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

// A store opened in its own file, its log lines kept out of the benchmark's output.
struct OpenBenchStore {
  OpenBenchStore() {
    log.useStream(sink);
    store = sr::SqliteStore::open(file.path(), log);
  }
  BenchStoreFile file;
  std::ostringstream sink;
  sr::Log log;
  std::unique_ptr<sr::SqliteStore> store;  // closed first: it writes to the log
};

void durableWrite(benchmark::State& state) {
  OpenBenchStore open;
  if (!open.store) {
    state.SkipWithError("could not open the store");
    return;
  }
  sr::SqliteStore* store = open.store.get();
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
  OpenBenchStore open;
  if (!open.store) {
    state.SkipWithError("could not open the store");
    return;
  }
  sr::SqliteStore* store = open.store.get();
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

void durablePairWrite(benchmark::State& state) {
  OpenBenchStore open;
  if (!open.store) {
    state.SkipWithError("could not open the store");
    return;
  }
  sr::SqliteStore* store = open.store.get();
  std::int32_t value = 0;
  for (auto _ : state) {
    ++value;
    if (!store->setInts({{"GAmount", value}, {"KickLevel", value}})) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(durablePairWrite)->Iterations(writeCount / 4)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A closed store of `rows` keys: the game's own holds about ten.
bool fillStore(const std::string& path, int rows) {
  std::ostringstream sink;
  sr::Log log;
  log.useStream(sink);
  std::unique_ptr<sr::SqliteStore> store = sr::SqliteStore::open(path, log);
  if (!store) return false;
  sr::PreferenceStore::Entries values;
  for (int i = 0; i < rows; ++i) values.emplace_back("Key" + std::to_string(i), i);
  return store->setInts(values);
}

// Open and close, as at boot and shutdown: the whole-file check, the marking test, the load.
void openStore(benchmark::State& state) {
  BenchStoreFile file;
  if (!fillStore(file.path(), static_cast<int>(state.range(0)))) {
    state.SkipWithError("could not fill the store");
    return;
  }
  std::ostringstream sink;
  sr::Log log;
  log.useStream(sink);
  for (auto _ : state) benchmark::DoNotOptimize(sr::SqliteStore::open(file.path(), log));
}
BENCHMARK(openStore)->Arg(10)->Arg(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The check alone, the whole one that the open runs and the quick one it replaced.
void integrityCheck(benchmark::State& state, const char* pragma) {
  BenchStoreFile file;
  if (!fillStore(file.path(), static_cast<int>(state.range(0)))) {
    state.SkipWithError("could not fill the store");
    return;
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
}
BENCHMARK_CAPTURE(integrityCheck, whole, "PRAGMA integrity_check")->Arg(10)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(integrityCheck, quick, "PRAGMA quick_check")->Arg(10)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
