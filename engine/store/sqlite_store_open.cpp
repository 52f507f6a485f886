// Opening the SQLite store: checking the file, setting it aside when damaged, setting
// durability, preparing the write statements and loading the cache.
#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/store/sqlite_store.h"
#include "engine/store/store_set_aside.h"

namespace sr {
namespace {

constexpr const char* schemaSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* setSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* removeSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* removeAllSql = "DELETE FROM prefs";
constexpr const char* tableExistsSql =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
constexpr const char* loadSql = "SELECT key, value FROM prefs";
// quick_check can report up to a hundred problems; the first few say enough for a log line.
constexpr std::size_t reportedProblemCount = 3;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

enum class Verdict { healthy, damaged, failed };

// One try at opening the file. Members are declared so the connection closes last.
struct Attempt {
  Verdict verdict = Verdict::failed;
  std::string reason;  // damaged or failed: what SQLite or the check said
  Connection db;
  Statement set, remove, removeAll;
  MemoryStore values;
  std::vector<std::string> notes;  // lines to log once the file is known to be healthy

  void close() {
    set.reset();
    remove.reset();
    removeAll.reset();
    db.reset();
  }
};

// Records why the attempt stopped; SQLite's "not a database" and "malformed" mean the file
// itself is bad, anything else (locked, unreadable, out of memory) is not the file's fault.
bool stop(Attempt& attempt, int code, std::string reason) {
  const int primary = code & 0xff;
  attempt.verdict =
      (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? Verdict::damaged : Verdict::failed;
  attempt.reason = std::move(reason);
  return false;
}

Statement prepare(sqlite3* db, const char* sql, int* code) {
  sqlite3_stmt* raw = nullptr;
  *code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

// Runs `sql` to the end, collecting the first column of each row as text.
bool runQuery(Attempt& attempt, const char* sql, std::vector<std::string>* firstColumn) {
  sqlite3* db = attempt.db.get();
  int code = SQLITE_OK;
  Statement statement = prepare(db, sql, &code);
  if (code != SQLITE_OK) return stop(attempt, code, sqlite3_errmsg(db));
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (!firstColumn) continue;
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    firstColumn->push_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (code != SQLITE_DONE) return stop(attempt, code, sqlite3_errmsg(db));
  return true;
}

bool checkIntegrity(Attempt& attempt) {
  std::vector<std::string> problems;
  if (!runQuery(attempt, "PRAGMA quick_check", &problems)) return false;
  if (problems.size() == 1 && problems[0] == "ok") return true;
  std::string reason = "quick check:";
  for (std::size_t i = 0; i < problems.size() && i < reportedProblemCount; ++i) {
    std::string problem = problems[i];
    // The check names the schema first ("*** in database main ***\nPage 16: ..."); we have one.
    const std::string schemaPrefix = "*** in database main ***\n";
    if (problem.compare(0, schemaPrefix.size(), schemaPrefix) == 0)
      problem.erase(0, schemaPrefix.size());
    for (char& c : problem)
      if (c == '\n') c = ' ';
    reason += (i == 0 ? " " : "; ") + problem;
  }
  attempt.verdict = Verdict::damaged;
  attempt.reason = reason;
  return false;
}

bool setDurability(Attempt& attempt, const std::string& path) {
  std::vector<std::string> mode;
  if (!runQuery(attempt, "PRAGMA journal_mode=WAL", &mode)) return false;
  if (mode.empty() || mode[0] != "wal")
    attempt.notes.push_back("store: \"" + path + "\": write-ahead log not available (journal " +
                            (mode.empty() ? std::string("mode unknown") : "mode " + mode[0]) +
                            "); writes still sync before they return");
  // With NORMAL the log is synced only at checkpoints, so a power cut loses the last commits.
  // Where a plain sync leaves data in the drive's cache (Apple systems), fullfsync flushes it;
  // elsewhere it does nothing.
  return runQuery(attempt, "PRAGMA synchronous=FULL", nullptr) &&
         runQuery(attempt, "PRAGMA fullfsync=ON", nullptr) &&
         runQuery(attempt, schemaSql, nullptr);
}

// A statement on prefs that does not compile means the table was made by something else (other
// columns, no unique key) and cannot hold our rows: the file is set aside like a damaged one.
bool stopOnPrepare(Attempt& attempt, int code) {
  stop(attempt, code, sqlite3_errmsg(attempt.db.get()));
  if ((code & 0xff) == SQLITE_ERROR) {
    attempt.verdict = Verdict::damaged;
    attempt.reason = "table prefs has another shape: " + attempt.reason;
  }
  return false;
}

bool prepareWrites(Attempt& attempt) {
  sqlite3* db = attempt.db.get();
  const std::pair<Statement*, const char*> wanted[] = {
      {&attempt.set, setSql}, {&attempt.remove, removeSql}, {&attempt.removeAll, removeAllSql}};
  for (const auto& [statement, sql] : wanted) {
    int code = SQLITE_OK;
    *statement = prepare(db, sql, &code);
    if (code != SQLITE_OK) return stopOnPrepare(attempt, code);
  }
  return true;
}

std::string describeValue(sqlite3_stmt* row) {
  switch (sqlite3_column_type(row, 1)) {
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_column_int64(row, 1));
    case SQLITE_FLOAT:
      return "real " + std::to_string(sqlite3_column_double(row, 1));
    case SQLITE_TEXT:
      return "text \"" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 1))) +
             "\"";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "null";
  }
}

bool loadValues(Attempt& attempt, const std::string& path) {
  sqlite3* db = attempt.db.get();
  int code = SQLITE_OK;
  Statement load = prepare(db, loadSql, &code);
  if (code != SQLITE_OK) return stopOnPrepare(attempt, code);
  sqlite3_stmt* row = load.get();
  while ((code = sqlite3_step(row)) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(row, 0);
    const std::string key = keyText ? reinterpret_cast<const char*>(keyText) : "";
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    const bool fits = sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
                      value >= std::numeric_limits<std::int32_t>::min() &&
                      value <= std::numeric_limits<std::int32_t>::max();
    if (fits) {
      attempt.values.setInt(key, static_cast<std::int32_t>(value));
    } else {
      // The row stays on disk untouched; the next write of the key replaces it.
      attempt.notes.push_back("store: \"" + path + "\": key \"" + key + "\" holds " +
                              describeValue(row) + ", expected a 32-bit integer; skipped it");
    }
  }
  if (code != SQLITE_DONE) return stop(attempt, code, sqlite3_errmsg(db));
  return true;
}

Attempt attemptOpen(const std::string& path) {
  Attempt attempt;
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  attempt.db.reset(raw);  // a failed open still hands back a handle to close
  if (code != SQLITE_OK) {
    stop(attempt, code, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
    return attempt;
  }
  // A damaged or foreign file is set aside exactly as it was found: everything up to the
  // durability settings only reads, and until the file proves healthy closing must neither
  // checkpoint nor delete its log (SQLite otherwise removes a -wal it finds unusable).
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw, SqliteStore::busyTimeoutMilliseconds);
  std::vector<std::string> tableCount;
  if (!checkIntegrity(attempt) || !runQuery(attempt, tableExistsSql, &tableCount)) return attempt;
  const bool tableExists = !tableCount.empty() && tableCount[0] != "0";
  if (tableExists && (!prepareWrites(attempt) || !loadValues(attempt, path))) return attempt;
  if (!setDurability(attempt, path)) return attempt;
  if (!tableExists && !prepareWrites(attempt)) return attempt;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  attempt.verdict = Verdict::healthy;
  return attempt;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, Log& log,
                                               std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "store: \"" + path + "\": " + why;
    return std::unique_ptr<SqliteStore>();
  };
  // SQLite reads an empty name as a private temporary database, which would lose everything.
  if (path.empty()) return fail("no path given");
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code folderError;
  if (!parent.empty()) std::filesystem::create_directories(parent, folderError);
  if (folderError)
    return fail("could not create folder \"" + parent.string() + "\": " + folderError.message());

  Attempt attempt = attemptOpen(path);
  if (attempt.verdict == Verdict::damaged) {
    const std::string damage = attempt.reason;
    attempt.close();
    std::string moveError;
    const std::string movedTo = setDamagedStoreAside(path, &moveError);
    if (movedTo.empty())
      return fail("is damaged (" + damage + ") and could not be moved aside: " + moveError);
    log.info("store: \"" + path + "\" is damaged (" + damage + "); moved it to \"" + movedTo +
             "\" and started with defaults");
    attempt = attemptOpen(path);
    if (attempt.verdict == Verdict::damaged)
      return fail("a fresh store is damaged too (" + attempt.reason + ")");
  }
  if (attempt.verdict != Verdict::healthy) return fail(attempt.reason);

  for (const std::string& note : attempt.notes) log.info(note);
  Statements statements{attempt.set.release(), attempt.remove.release(),
                        attempt.removeAll.release()};
  return std::unique_ptr<SqliteStore>(
      new SqliteStore(path, log, attempt.db.release(), statements, std::move(attempt.values)));
}

}  // namespace sr
