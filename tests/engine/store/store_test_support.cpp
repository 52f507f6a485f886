/*
 * Gives the store tests raw file bytes, SQLite databases and child processes to work with.
 * Databases are written through runSql and read back through queryIntegers, which the page and
 * single-value queries share. Each of those calls opens and closes its own connection, so no
 * handle or lock outlives it. SQLite errors become test failures at the point of the call. A child
 * started by forkChild is collected with waitForChild.
 */
#include "tests/engine/store/store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

namespace sr::test {

std::filesystem::path fastTempBase() {
  std::error_code ignored;
  const std::filesystem::path memory = "/dev/shm";
  // The error_code overload makes a missing folder read as false instead of throwing, so systems
  // without it reach the fallback.
  if (std::filesystem::is_directory(memory, ignored) && access(memory.c_str(), W_OK) == 0) return memory;
  return std::filesystem::temp_directory_path();
}

std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The output of mt19937 is fixed by the standard, so a seed gives the same bytes on every
// platform.
std::vector<unsigned char> randomBytes(std::size_t byteCount, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<unsigned char> bytes(byteCount);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
  return bytes;
}

void runSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(code, SQLITE_OK) << sql << ": " << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

void writeGoodDatabase(const std::string& path, int rowCount) {
  std::string sql =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
      "BEGIN;";
  for (int i = 0; i < rowCount; ++i)
    sql += "INSERT INTO prefs VALUES('key-" + std::to_string(i) + "', " + std::to_string(i) + ");";
  sql += "COMMIT;";
  runSql(path, sql);
}

namespace {

std::vector<std::int64_t> queryIntegers(const std::string& path, const std::string& sql) {
  std::vector<std::int64_t> values;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  // A failed prepare leaves the statement null; stepping it returns an error code, so the loop
  // ends and the result is empty.
  while (sqlite3_step(statement) == SQLITE_ROW)
    values.push_back(sqlite3_column_int64(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return values;
}

}  // namespace

std::vector<int> pagesOfTree(const std::string& path, const std::string& treeName) {
  std::vector<int> pages;
  for (std::int64_t page : queryIntegers(
           path, "SELECT pageno FROM dbstat WHERE name = '" + treeName + "' ORDER BY pageno"))
    pages.push_back(static_cast<int>(page));
  return pages;
}

std::size_t pageSizeBytes(const std::string& path) {
  std::vector<std::int64_t> size = queryIntegers(path, "PRAGMA page_size");
  return size.empty() ? 0 : static_cast<std::size_t>(size[0]);
}

std::int64_t queryInteger(const std::string& path, const std::string& sql) {
  std::vector<std::int64_t> values = queryIntegers(path, sql);
  return values.empty() ? -1 : values[0];
}

pid_t forkChild(const std::function<int()>& body) {
  const pid_t child = fork();
  // _exit skips the exit handlers and stream flushing inherited from the parent, so buffered test
  // output isn't printed twice.
  if (child == 0) _exit(body());
  return child;
}

int waitForChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // This is the raw status, to be read with WIFEXITED and its kin: on Linux an exit code of 3
  // arrives as 768.
  return status;
}

}  // namespace sr::test
