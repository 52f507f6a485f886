#pragma once
// The durable preference store: one SQLite file holding table prefs(key, value). The app opens
// it once at start-up (at defaultStorePath() unless a path is given) and hands it to the game
// as a PreferenceStore; it closes when the store is destroyed at shutdown.
//
// Reads come from a cache loaded at open and never touch the disk. Each write (setInt, or
// setInts for several keys) is one committed transaction, synced to disk before the call
// returns (write-ahead log with full sync, so a power cut after the return cannot lose it).
// The store owns the process's only connection to its file; other processes may read the file
// meanwhile, and a write waits up to busyTimeoutMilliseconds for their locks. Use it from one
// thread at a time.
//
// Our files carry an application id and a schema version (store_schema.h); a file from before
// the marking that has exactly our table is marked at open. The whole file is checked at open
// (SQLite's full integrity check: a few milliseconds for a store). Bad data never stops play:
// - A file that is not a database, fails the check, or is marked as ours but holds other
//   tables is moved aside to "<path>.damaged-<n>" with its -wal/-shm files, one log line says
//   where, and a fresh store starts at the path.
// - A file that is not ours to change is left exactly as found and open() gives no store:
//   another program's database, a -wal beside our file that belongs to another database (the
//   file alone is a sound store, the two together are not), a newer game's store.
// - A row whose value is not a 32-bit integer is skipped with a log line.
// A log left by a killed process is replayed by SQLite at open; that is recovery, not damage.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sr {

class SqliteStore final : public PreferenceStore {
 public:
  static constexpr int busyTimeoutMilliseconds = 5000;

  // Opens the store at `path`, creating the file and its parent folders when missing (an
  // empty file is a new store too). `log` is borrowed and must outlive the store. A damaged
  // file is set aside as described above and still yields a store. Returns null only when no
  // store can be had at `path` (folder not creatable, file unreadable, damaged file that
  // cannot be moved); then `error`, when given, names the path and the cause, nothing is
  // logged, and the caller should log it and go on with a MemoryStore. The same holds for a
  // file that is not ours to change, and for a read-only file.
  static std::unique_ptr<SqliteStore> open(const std::string& path, Log& log,
                                           std::string* error = nullptr);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const override;
  bool hasKey(const std::string& key) const override;
  // Each write logs a trace line ("store: set CurrentLevelNumber = 2"). On failure (disk
  // full, read-only file) it logs one line naming the path and SQLite's message, returns
  // false, and the cache keeps the new state for the rest of the run.
  bool setInt(const std::string& key, std::int32_t value) override;
  // One transaction, synced once: "store: set GAmount = 70, KickLevel = 2". On failure
  // nothing of it is on disk; the cache keeps every value for the rest of the run.
  bool setInts(const Entries& values) override;
  bool deleteKey(const std::string& key) override;
  bool deleteAll() override;
  Entries entries() const override;

  const std::string& path() const { return path_; }

  // The durability settings in force on the store's connection, read back from SQLite. For
  // diagnostics and tests; costs a few queries.
  struct ConnectionSettings {
    std::string journalMode;    // "wal"
    int synchronousLevel = -1;  // 2 is FULL
    int busyTimeoutMilliseconds = -1;
  };
  ConnectionSettings connectionSettings() const;

 private:
  struct Statements {
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
  };
  SqliteStore(std::string path, Log& log, sqlite3* db, Statements statements, MemoryStore cache);
  // Steps a bound write statement and resets it; logs and returns false on failure.
  bool commit(sqlite3_stmt* statement, const std::string& what);
  // Steps and resets a bound statement; SQLite's message on failure, "" on success.
  std::string step(sqlite3_stmt* statement);
  bool logFailure(const std::string& what, const std::string& message);

  std::string path_;
  Log* log_;
  sqlite3* db_;
  Statements statements_;  // prepared once, finalized before the connection closes
  MemoryStore cache_;
};

}  // namespace sr
