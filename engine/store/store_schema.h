#pragma once
// What makes a SQLite file one of our stores: the application id in its header, the schema
// version, and exactly one table, prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL). Used by
// the store's open and by the app's read-only look at a store file.
//
// Files written before stores were marked carry no application id and version 0; one with
// exactly our table (or no table at all) is ours and gets marked at its next writable open.

#include <cstdint>
#include <string>

struct sqlite3;

namespace sr {

inline constexpr std::int32_t storeApplicationId = 0x53526e72;  // "SRnr"
inline constexpr int storeSchemaVersion = 1;

enum class StoreKind {
  ours,        // marked, this schema version
  unmarked,    // ours from before the marking, or a database with no table yet: mark it
  newer,       // ours, from a newer version of the game: read nothing, write nothing
  wrongShape,  // marked as ours, but its tables are not ours
  foreign,     // another program's database
  unreadable,  // SQLite could not answer (damaged, locked); `description` has its message
};

struct StoreIdentity {
  StoreKind kind = StoreKind::unreadable;
  std::string description;  // for newer, wrongShape, foreign and unreadable: what was found
  int sqliteCode = 0;       // for unreadable: SQLite's result code
};

// Looks at the header values and the schema of `db`'s main database; reads only.
StoreIdentity identifyStore(sqlite3* db);

}  // namespace sr
