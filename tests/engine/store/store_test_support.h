#pragma once
// Helpers shared by the store tests: a temporary folder per test, whole-file reads and
// writes, a real multi-page store database built directly through SQLite, and child
// processes that can be killed mid-write.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sr::test {

// A fresh, empty folder under the system temp folder (or `base`), removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  explicit TempFolder(const std::filesystem::path& base);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Names of the entries directly inside the folder, sorted.
  std::vector<std::string> listing() const;

 private:
  std::filesystem::path path_;
};

// A folder in memory where the system has one (syncs there cost nothing), else the temp folder.
std::filesystem::path fastTempBase();

std::vector<unsigned char> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> randomBytes(std::size_t byteCount, std::uint32_t seed);

// Runs `sql` on its own connection to `path`; fails the current test on an SQLite error.
void runSql(const std::string& path, const std::string& sql);
// A store database in the write-ahead-log mode with `rowCount` rows "key-<n>" = n, fully
// checkpointed into the main file. 3000 rows make some twenty pages.
void writeGoodDatabase(const std::string& path, int rowCount);
// The page numbers SQLite's page statistics list for the b-tree `treeName`.
std::vector<int> pagesOfTree(const std::string& path, const std::string& treeName);
std::size_t pageSizeBytes(const std::string& path);
// The first column of the first row of `sql` on a read-only connection to `path`, or -1.
std::int64_t queryInteger(const std::string& path, const std::string& sql);

// Forks a child that runs `body` and exits with its result, never returning into the test
// framework. Returns the child's pid.
pid_t forkChild(const std::function<int()>& body);
// Waits for `child`; returns its exit status as waitpid reports it.
int waitForChild(pid_t child);

}  // namespace sr::test
