#pragma once
// Personal bests and statistics, per level, in a small SQLite database of the user's.
// A game has one row from the moment it is dealt ("started") to its end: solved, or
// abandoned when another game takes its place unsolved. Every change is one
// transaction, so a crash never leaves half a record; a busy timeout lets two running
// games share the file.
#include <cstdint>
#include <string>

struct sqlite3;

struct TLevelStats {
    int Started = 0;
    int Solved = 0;
    int SolvedWithoutHints = 0;
    int Best = -1;    // seconds; -1 for none
    int Median = -1;  // of the last 20 solved, in seconds; -1 for none
    int Streak = 0;   // games solved one after another, up to the last one ended
    int LongestStreak = 0;

    bool operator==(const TLevelStats&) const = default;
};

class TStatistics {
public:
    TStatistics() = default;
    ~TStatistics();
    TStatistics(const TStatistics&) = delete;
    TStatistics& operator=(const TStatistics&) = delete;

    // Opens (making it when missing) the database at path; false with the reason.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return Db != nullptr; }
    // A new game of a level; its id, 0 when it could not be written.
    std::int64_t Begin(int level);
    // The game solved in `seconds`; `previousBest` is the level's best before it (-1 for
    // none). False when the game is unknown or already ended.
    bool Solve(std::int64_t id, int seconds, bool hinted, int* previousBest = nullptr);
    // The game left unsolved: it breaks the streak.
    void Abandon(std::int64_t id);
    TLevelStats Level(int level);
    // The level of a game; 0 when unknown.
    int LevelOf(std::int64_t id);

    static constexpr int kBusyTimeoutMs = 3000;
    static constexpr int kMedianOf = 20;

private:
    bool Exec(const char* sql);
    sqlite3* Db = nullptr;
};
