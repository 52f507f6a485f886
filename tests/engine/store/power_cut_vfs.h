#pragma once
// A SQLite file system for power-cut tests. It passes files through to the real one, but
// what SQLite writes stays in memory (where SQLite reads it back) until SQLite syncs the file;
// only a sync puts it on disk. At a chosen write or sync the power goes: of the writes still
// unsynced, a random part reaches the disk (some whole, some torn at a sector boundary, the
// rest lost), and every later write, sync or delete fails. What is on disk afterwards is what
// a machine could hold after losing power at that moment; the test then opens it normally.
//
// While installed it is SQLite's default file system, so code under test needs no change.
// Deletes and file creation reach the disk at once (directory changes count as synced).

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace sr::test {

class PowerCutVfs {
 public:
  // `cutAtOperation` counts writes, truncations and syncs from 1; 0 never cuts.
  PowerCutVfs(std::uint64_t cutAtOperation, std::uint32_t seed);
  ~PowerCutVfs();  // uninstalls; files stay as the cut left them
  PowerCutVfs(const PowerCutVfs&) = delete;
  PowerCutVfs& operator=(const PowerCutVfs&) = delete;

  std::uint64_t operationCount() const { return operations_; }
  bool powerIsOff() const { return powerOff_; }

  // ---- used by the file methods
  struct Change {
    bool truncate = false;
    std::int64_t offset = 0;  // a write's offset, or a truncation's new size
    std::vector<unsigned char> bytes;
  };
  struct FileState {
    std::vector<unsigned char> image;  // the file as SQLite sees it
    std::vector<Change> unsynced;
  };
  FileState& state(const std::string& path);
  // Counts one operation; false when the power is off (or goes off now).
  bool operate();
  void sync(const std::string& path);
  void forget(const std::string& path) { files_.erase(path); }
  sqlite3_vfs* real() const { return real_; }

 private:
  void cut();

  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  std::uint64_t cutAt_;
  std::uint64_t operations_ = 0;
  bool powerOff_ = false;
  std::mt19937 random_;
  std::map<std::string, FileState> files_;
};

}  // namespace sr::test
