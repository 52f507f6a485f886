#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include "engine/store/store_writes.h"

namespace sr {

SqliteStore::SqliteStore(std::string path, Log& log, sqlite3* db, Statements statements,
                         MemoryStore cache)
    : path_(std::move(path)),
      log_(&log),
      db_(db),
      statements_(statements),
      cache_(std::move(cache)) {}

SqliteStore::~SqliteStore() {
  sqlite3_finalize(statements_.set);
  sqlite3_finalize(statements_.remove);
  sqlite3_finalize(statements_.removeAll);
  // The last connection to close checkpoints the log into the file and removes it.
  sqlite3_close_v2(db_);
}

std::int32_t SqliteStore::getInt(const std::string& key, std::int32_t defaultValue) const {
  return cache_.getInt(key, defaultValue);
}

bool SqliteStore::hasKey(const std::string& key) const { return cache_.hasKey(key); }

PreferenceStore::Entries SqliteStore::entries() const {
  return cache_.entries();
}

bool SqliteStore::setInt(const std::string& key, std::int32_t value) {
  const std::string what = key + " = " + std::to_string(value);
  log_->trace("store: set " + what);
  cache_.setInt(key, value);
  sqlite3_bind_text(statements_.set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(statements_.set, 2, value);
  return commit(statements_.set, "set " + what);
}

bool SqliteStore::setInts(const Entries& values) {
  const std::string what = describeWrites(values);
  log_->trace("store: set " + what);
  for (const auto& [key, value] : values) cache_.setInt(key, value);
  // IMMEDIATE takes the write lock at once, so no reader's lock can fail the commit halfway.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return logFailure("set " + what, sqlite3_errmsg(db_));
  std::string message;
  for (const auto& [key, value] : values) {
    sqlite3_bind_text(statements_.set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statements_.set, 2, value);
    message = step(statements_.set);
    if (!message.empty()) break;
  }
  if (message.empty() && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    message = sqlite3_errmsg(db_);
  if (message.empty()) return true;
  // A failed COMMIT may leave the transaction open; nothing of it must reach the file later.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return logFailure("set " + what, message);
}

bool SqliteStore::deleteKey(const std::string& key) {
  log_->trace("store: delete " + key);
  cache_.deleteKey(key);
  // Runs even when the cache lacks the key: a row skipped at load is still on disk.
  sqlite3_bind_text(statements_.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return commit(statements_.remove, "delete " + key);
}

bool SqliteStore::deleteAll() {
  log_->trace("store: delete all");
  cache_.deleteAll();
  return commit(statements_.removeAll, "delete all keys");
}

bool SqliteStore::commit(sqlite3_stmt* statement, const std::string& what) {
  // Outside an explicit transaction each statement commits on its own, and with full sync the
  // commit returns only after the log is on disk.
  const std::string message = step(statement);
  return message.empty() || logFailure(what, message);
}

std::string SqliteStore::step(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  std::string message = code == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  if (code != SQLITE_DONE && message.empty()) message = sqlite3_errstr(code);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);  // the key text was bound without a copy
  return message;
}

bool SqliteStore::logFailure(const std::string& what, const std::string& message) {
  log_->info("store: could not " + what + " in \"" + path_ + "\": " + message +
             "; keeping it in memory for this run");
  return false;
}

SqliteStore::ConnectionSettings SqliteStore::connectionSettings() const {
  auto query = [this](const char* sql) {
    std::string text;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* column = sqlite3_column_text(statement, 0);
      if (column) text = reinterpret_cast<const char*>(column);
    }
    sqlite3_finalize(statement);
    return text;
  };
  ConnectionSettings settings;
  settings.journalMode = query("PRAGMA journal_mode");
  const std::string synchronous = query("PRAGMA synchronous");
  const std::string busyTimeout = query("PRAGMA busy_timeout");
  if (!synchronous.empty()) settings.synchronousLevel = std::stoi(synchronous);
  if (!busyTimeout.empty()) settings.busyTimeoutMilliseconds = std::stoi(busyTimeout);
  return settings;
}

}  // namespace sr
