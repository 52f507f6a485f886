/*
 * Decides whether an open SQLite database is one of the game's stores by comparing its header
 * numbers and schema with fixed expected values. identifyStore gathers what it needs through query
 * first, and a failed query ends the look at once with an unreadable result. After that the
 * application id selects the rules: a marked file is judged by version and then by shape, while a
 * file without an id must have version 0 and the right shape.
 */
#include "engine/store/store_schema.h"

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace sr {
namespace {

struct Column {
  std::string name, type;
  int notNull, primaryKey;
};

// The rows of `sql`, each its columns as text; false with `identity` filled on an error.
bool query(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>* rows, StoreIdentity* identity) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
      rows->push_back(std::move(row));
    }
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  // The message is read before the statement is finalized, while it still describes the failed
  // call. After a failed prepare the statement is null, which sqlite3_finalize accepts.
  if (code != SQLITE_OK) {
    identity->kind = StoreKind::unreadable;
    identity->description = sqlite3_errmsg(db);
    identity->sqliteCode = code;
  }
  sqlite3_finalize(statement);
  return code == SQLITE_OK;
}

std::string hex(std::int64_t value) {
  char text[16];
  // Ten characters and the terminator fit the buffer. The cast shows a negative id as its 32 bits,
  // so -1 prints as 0xffffffff.
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
  return text;
}

}  // namespace

StoreIdentity identifyStore(sqlite3* db) {
  StoreIdentity identity;
  std::vector<std::vector<std::string>> id, version, objects, columns;
  if (!query(db, "PRAGMA application_id", &id, &identity) || !query(db, "PRAGMA user_version", &version, &identity) ||
      !query(db, "SELECT type, name FROM sqlite_master ORDER BY type, name", &objects, &identity))
    return identity;
  const std::int64_t applicationId = id.empty() ? 0 : std::stoll(id[0][0]);
  const std::int64_t schemaVersion = version.empty() ? 0 : std::stoll(version[0][0]);

  std::string tables;
  for (const auto& object : objects)
    if (object[0] == "table") tables += (tables.empty() ? "" : ", ") + object[1];
  bool ourTables = objects.empty();  // a database with nothing in it yet becomes ours
  // SQLite makes this index itself for the TEXT primary key. The list follows the query's order,
  // index before table, and the match is exact: one extra view, trigger or index and the shape is
  // no longer ours.
  const std::vector<std::vector<std::string>> ourObjects = {{"index", "sqlite_autoindex_prefs_1"}, {"table", "prefs"}};
  if (objects == ourObjects) {
    if (!query(db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid", &columns,
               &identity))
      return identity;
    // The third value is 0 for `key` because SQLite does not report a TEXT primary key as NOT NULL
    // unless it is declared so.
    const std::vector<std::vector<std::string>> ourColumns = {{"key", "TEXT", "0", "1"}, {"value", "INTEGER", "1", "0"}};
    ourTables = columns == ourColumns;
  }
  const std::string found = tables.empty() ? "no tables" : "tables " + tables;

  if (applicationId == storeApplicationId) {
    // Version comes before shape, so a newer store with different tables is reported as newer and
    // not as wrongShape.
    if (schemaVersion > storeSchemaVersion) {
      identity.kind = StoreKind::newer;
      identity.description = "store version " + std::to_string(schemaVersion) + ", this game reads version " +
                             std::to_string(storeSchemaVersion) + " and older";
    } else if (!ourTables) {
      identity.kind = StoreKind::wrongShape;
      identity.description = "marked as a store but holds " + found;
    } else {
      // A marked store with a lower version, such as 0, also counts as unmarked.
      identity.kind = schemaVersion == storeSchemaVersion ? StoreKind::ours : StoreKind::unmarked;
    }
    return identity;
  }
  // The right table alone is not enough: a `prefs` table in a file with id 0 and version 3 is
  // foreign.
  if (applicationId == 0 && schemaVersion == 0 && ourTables) {
    identity.kind = StoreKind::unmarked;
    return identity;
  }
  identity.kind = StoreKind::foreign;
  identity.description = "a database of another program: " + found;
  if (applicationId != 0) identity.description += ", application id " + hex(applicationId);
  if (schemaVersion != 0) identity.description += ", version " + std::to_string(schemaVersion);
  return identity;
}

}  // namespace sr
