/*
 * Opens an existing store file read-only, checks what kind of file it is, then sorts its rows into
 * 32-bit entries and skipped keys. The connection and the statement sit in owning pointers, so
 * every return releases them.
 */
#include "app/store_reader.h"

#include "engine/store/store_schema.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <memory>

namespace sr::app {
namespace {
struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
}  // namespace

std::optional<StoreContents> readStoreFile(const std::string& path, std::string* error) {
  StoreContents contents;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return contents;
  auto fail = [&](const std::string& why) -> std::optional<StoreContents> {
    if (error) *error = "\"" + path + "\": " + why;
    return std::nullopt;
  };
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // Owned before the result is checked, because SQLite can hand back a connection even when
  // opening fails, and it must still be closed.
  std::unique_ptr<sqlite3, CloseConnection> db(raw);
  if (code != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
  // Waits up to five seconds for a lock held by another connection before a call gives up as busy.
  sqlite3_busy_timeout(db.get(), 5000);
  const StoreIdentity identity = identifyStore(db.get());
  switch (identity.kind) {
    case StoreKind::ours:
    case StoreKind::unmarked:
      break;
    case StoreKind::unreadable:
    case StoreKind::wrongShape:
      return fail(identity.description);
    case StoreKind::newer:
    case StoreKind::foreign:
      return fail("not a store of this game (" + identity.description + ")");
  }
  sqlite3_stmt* rawStatement = nullptr;
  code = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs ORDER BY key", -1, &rawStatement, nullptr);
  // Declared after `db`, so the statement is finalized before the connection closes.
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(rawStatement);
  if (code != SQLITE_OK) {
    // A file the game made but never wrote to may still lack the table.
    const std::string why = sqlite3_errmsg(db.get());
    if (why.find("no such table") != std::string::npos) return contents;
    return fail(why);
  }
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    // SQLite owns this text and may free it at the next step, so it is copied into `key`.
    const unsigned char* keyText = sqlite3_column_text(statement.get(), 0);
    std::string key = keyText ? reinterpret_cast<const char*>(keyText) : "";
    // The type is checked first because SQLite would convert other types: a text '12' would read
    // as 12.
    if (sqlite3_column_type(statement.get(), 1) == SQLITE_INTEGER) {
      sqlite3_int64 value = sqlite3_column_int64(statement.get(), 1);
      // The range is checked before narrowing: 2147483647 is kept, 2147483648 goes to `skipped`.
      if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        contents.entries.emplace_back(std::move(key), static_cast<std::int32_t>(value));
        continue;
      }
    }
    contents.skipped.push_back(key);
  }
  // A step that fails midway drops the rows read so far, so a partial list is not returned as a
  // full one.
  if (code != SQLITE_DONE) return fail(sqlite3_errmsg(db.get()));
  return contents;
}

}  // namespace sr::app
