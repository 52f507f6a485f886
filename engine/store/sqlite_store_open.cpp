// Opening the SQLite store: checking the file, setting it aside when damaged, setting
// durability, preparing the write statements and loading the cache.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/store/sqlite_store.h"
#include "engine/store/store_schema.h"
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
constexpr const char* loadSql = "SELECT key, value FROM prefs";
// The integrity check can report up to a hundred problems; the first few say enough for a log line.
constexpr std::size_t reportedProblemCount = 3;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// damaged: set aside and start afresh. refused: not ours to change (another program's
// database, a log of another database, a newer game's store); left as found, no store.
enum class Verdict { healthy, damaged, refused, failed };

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
  // The whole check, not the quick one: only it compares the indexes with their tables, which
  // is where a log of another database applied to this file shows. The store is a few pages.
  if (!runQuery(attempt, "PRAGMA integrity_check", &problems)) return false;
  if (problems.size() == 1 && problems[0] == "ok") return true;
  std::string reason = "integrity check:";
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
         runQuery(attempt, "PRAGMA fullfsync=ON", nullptr);
}

// Creates the table when missing and marks the file as ours, in one transaction.
bool markAsOurs(Attempt& attempt) {
  const std::string sql = std::string("BEGIN IMMEDIATE; ") + schemaSql + "; PRAGMA application_id = " +
                          std::to_string(storeApplicationId) + "; PRAGMA user_version = " +
                          std::to_string(storeSchemaVersion) + "; COMMIT";
  char* message = nullptr;
  const int code = sqlite3_exec(attempt.db.get(), sql.c_str(), nullptr, nullptr, &message);
  if (code == SQLITE_OK) return true;
  const std::string why = message ? message : sqlite3_errstr(code);
  sqlite3_free(message);
  if (!sqlite3_get_autocommit(attempt.db.get())) sqlite3_exec(attempt.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return stop(attempt, code, "could not mark it as a store: " + why);
}

bool stopOnPrepare(Attempt& attempt, int code) { return stop(attempt, code, sqlite3_errmsg(attempt.db.get())); }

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

bool companionHoldsData(const std::string& path, const char* suffix) {
  std::error_code ignored;
  return std::filesystem::file_size(path + suffix, ignored) > 0 && !ignored;
}

// Whether the main file by itself, without its log, is a whole store of ours: a copy in memory
// is checked, so nothing of the log is applied and nothing is written.
bool mainFileAloneIsOurs(const std::string& path) {
  constexpr std::uintmax_t largestChecked = 64u << 20;  // far above any store of ours
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size < 100 || size > largestChecked) return false;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() != size) return false;
  // The header's format bytes say "write-ahead log"; a copy in memory has none.
  bytes[18] = bytes[19] = 1;
  auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(size));
  if (!buffer) return false;
  std::copy(bytes.begin(), bytes.end(), buffer);
  sqlite3* raw = nullptr;
  sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
  Connection db(raw);
  if (!raw || sqlite3_deserialize(raw, "main", buffer, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
                                  SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
    return false;
  Attempt check;
  check.db = std::move(db);
  if (!checkIntegrity(check)) return false;
  const StoreKind kind = identifyStore(check.db.get()).kind;
  return kind == StoreKind::ours || kind == StoreKind::unmarked;
}

// Blames a log beside the file for what is wrong with the two together, when the file alone
// is a sound store of ours.
bool blameForeignLog(Attempt& attempt, const std::string& path, const std::string& found) {
  if (!companionHoldsData(path, "-wal") || !mainFileAloneIsOurs(path)) return false;
  attempt.verdict = Verdict::refused;
  attempt.reason = "its write-ahead log \"" + path + "-wal\" belongs to another database (" + found +
                   "); left both as they are";
  return true;
}

// The store holds a few pages and runs a statement now and then: SQLite's up-front memory
// for each connection (a bulk page cache and a lookaside pool) would be touched page by page
// at the open, so it is left out. Before SQLite starts; once started it keeps its settings.
void configureOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    return true;
  }();
  (void)configured;
}

Attempt attemptOpen(const std::string& path) {
  configureOnce();
  Attempt attempt;
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  attempt.db.reset(raw);  // a failed open still hands back a handle to close
  if (code != SQLITE_OK) {
    stop(attempt, code, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
    return attempt;
  }
  // A damaged or foreign file is left exactly as it was found: everything up to the marking
  // only reads, and until the file proves ours and healthy closing must neither checkpoint
  // nor delete its log (SQLite otherwise removes a -wal it finds unusable).
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw, SqliteStore::busyTimeoutMilliseconds);
  if (!checkIntegrity(attempt)) {
    if (attempt.verdict == Verdict::damaged) blameForeignLog(attempt, path, attempt.reason);
    return attempt;
  }
  const StoreIdentity identity = identifyStore(raw);
  switch (identity.kind) {
    case StoreKind::ours:
    case StoreKind::unmarked:
      break;
    case StoreKind::unreadable:
      stop(attempt, identity.sqliteCode, identity.description);
      return attempt;
    case StoreKind::wrongShape:
      if (blameForeignLog(attempt, path, identity.description)) return attempt;
      attempt.verdict = Verdict::damaged;
      attempt.reason = identity.description;
      return attempt;
    case StoreKind::newer:
    case StoreKind::foreign:
      if (blameForeignLog(attempt, path, identity.description)) return attempt;
      attempt.verdict = Verdict::refused;
      attempt.reason = "is not a store of this game (" + identity.description + "); left it as it is";
      return attempt;
  }
  if (sqlite3_db_readonly(raw, "main") == 1) {
    stop(attempt, SQLITE_READONLY, "the file is read-only");
    return attempt;
  }
  if (!setDurability(attempt, path)) return attempt;
  if (identity.kind == StoreKind::unmarked && !markAsOurs(attempt)) return attempt;
  if (!prepareWrites(attempt) || !loadValues(attempt, path)) return attempt;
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
  if (attempt.verdict == Verdict::refused) {
    if (error) *error = "store: \"" + path + "\" " + attempt.reason;
    return nullptr;
  }
  if (attempt.verdict != Verdict::healthy) return fail(attempt.reason);

  for (const std::string& note : attempt.notes) log.info(note);
  Statements statements{attempt.set.release(), attempt.remove.release(),
                        attempt.removeAll.release()};
  return std::unique_ptr<SqliteStore>(
      new SqliteStore(path, log, attempt.db.release(), statements, std::move(attempt.values)));
}

}  // namespace sr
