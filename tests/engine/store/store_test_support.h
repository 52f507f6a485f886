#pragma once
// Helpers shared by the store tests: an in-memory place for the temporary folder
// (tests/support/temp_folder.h), whole-file reads and writes, a real multi-page store database
// built directly through SQLite, and child processes that can be killed mid-write.

#include "tests/support/temp_folder.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sr::test {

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
