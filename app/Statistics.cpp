#include "app/Statistics.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS games("
    " id INTEGER PRIMARY KEY,"
    " level INTEGER NOT NULL,"
    " started TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
    " ended TEXT,"
    " seconds INTEGER,"
    " hinted INTEGER NOT NULL DEFAULT 0,"
    " outcome TEXT NOT NULL DEFAULT 'open' CHECK(outcome IN ('open', 'solved', 'abandoned')));"
    "CREATE INDEX IF NOT EXISTS games_level ON games(level, id);";

// One prepared statement, finalized on every way out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &S, nullptr);
    }
    ~Statement() { sqlite3_finalize(S); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return S != nullptr; }
    Statement& Bind(int i, std::int64_t v) {
        if (S) sqlite3_bind_int64(S, i, v);
        return *this;
    }
    int Step() { return S ? sqlite3_step(S) : SQLITE_ERROR; }
    std::int64_t Int(int col) const { return sqlite3_column_int64(S, col); }
    bool Null(int col) const { return sqlite3_column_type(S, col) == SQLITE_NULL; }

private:
    sqlite3_stmt* S = nullptr;
};

}  // namespace

TStatistics::~TStatistics() { sqlite3_close(Db); }

bool TStatistics::Exec(const char* sql) { return Db && sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool TStatistics::Open(const std::string& path, std::string* error) {
    sqlite3_close(Db);
    Db = nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    Db = db;
    if (!Exec(kSchema)) {
        if (error) *error = sqlite3_errmsg(Db);
        sqlite3_close(Db);
        Db = nullptr;
        return false;
    }
    return true;
}

std::int64_t TStatistics::Begin(int level) {
    Statement s(Db, "INSERT INTO games(level) VALUES(?)");
    if (!s.Ok() || s.Bind(1, level).Step() != SQLITE_DONE) return 0;
    return sqlite3_last_insert_rowid(Db);
}

bool TStatistics::Solve(std::int64_t id, int seconds, bool hinted, int* previousBest) {
    if (previousBest) *previousBest = -1;
    // The best before and the update in one write transaction: two games ending at once
    // each see the other's time or none of it.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = false;
    {
        Statement level(Db, "SELECT level FROM games WHERE id = ? AND outcome = 'open'");
        if (level.Ok() && level.Bind(1, id).Step() == SQLITE_ROW) {
            Statement best(Db, "SELECT MIN(seconds) FROM games WHERE level = ? AND outcome = 'solved'");
            if (best.Ok() && best.Bind(1, level.Int(0)).Step() == SQLITE_ROW && !best.Null(0) && previousBest)
                *previousBest = static_cast<int>(best.Int(0));
            Statement update(Db,
                             "UPDATE games SET outcome = 'solved', seconds = ?, hinted = ?, ended = CURRENT_TIMESTAMP "
                             "WHERE id = ?");
            ok = update.Ok() && update.Bind(1, seconds).Bind(2, hinted ? 1 : 0).Bind(3, id).Step() == SQLITE_DONE;
        }
    }
    if (!(ok ? Exec("COMMIT") : Exec("ROLLBACK"))) {
        Exec("ROLLBACK");
        return false;
    }
    return ok;
}

void TStatistics::Abandon(std::int64_t id) {
    Statement s(Db, "UPDATE games SET outcome = 'abandoned', ended = CURRENT_TIMESTAMP WHERE id = ? AND outcome = 'open'");
    if (s.Ok()) s.Bind(1, id).Step();
}

int TStatistics::LevelOf(std::int64_t id) {
    Statement s(Db, "SELECT level FROM games WHERE id = ?");
    return s.Ok() && s.Bind(1, id).Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
}

TLevelStats TStatistics::Level(int level) {
    TLevelStats out;
    if (!Db) return out;
    // One read transaction: the figures agree with each other.
    Exec("BEGIN");
    {
        Statement counts(Db,
                         "SELECT COUNT(*), SUM(outcome = 'solved'), SUM(outcome = 'solved' AND hinted = 0),"
                         " MIN(CASE WHEN outcome = 'solved' THEN seconds END) FROM games WHERE level = ?");
        if (counts.Ok() && counts.Bind(1, level).Step() == SQLITE_ROW) {
            out.Started = static_cast<int>(counts.Int(0));
            out.Solved = static_cast<int>(counts.Int(1));
            out.SolvedWithoutHints = static_cast<int>(counts.Int(2));
            out.Best = counts.Null(3) ? -1 : static_cast<int>(counts.Int(3));
        }
        Statement last(Db, "SELECT seconds FROM games WHERE level = ? AND outcome = 'solved' ORDER BY id DESC LIMIT ?");
        std::vector<int> times;
        if (last.Ok()) {
            last.Bind(1, level).Bind(2, kMedianOf);
            while (last.Step() == SQLITE_ROW) times.push_back(static_cast<int>(last.Int(0)));
        }
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            const std::size_t n = times.size();
            out.Median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        }
        // Games still open (being played, here or in another window) neither make nor
        // break a streak.
        Statement ended(Db, "SELECT outcome = 'solved' FROM games WHERE level = ? AND outcome != 'open' ORDER BY id");
        int run = 0;
        if (ended.Ok()) {
            ended.Bind(1, level);
            while (ended.Step() == SQLITE_ROW) {
                run = ended.Int(0) ? run + 1 : 0;
                out.LongestStreak = std::max(out.LongestStreak, run);
            }
        }
        out.Streak = run;
    }
    Exec("COMMIT");
    return out;
}
