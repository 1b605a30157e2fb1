// Personal bests and statistics: what solving, hints and abandoning do to a level's
// figures, and two games writing to one database at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/Statistics.h"

namespace {

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sudoku-stats-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        Dir = tmpl;
        std::string error;
        ASSERT_TRUE(Stats.Open(Path(), &error)) << error;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    std::string Path() const { return (Dir / "statistics.db").string(); }
    // One game of the level: 'S' solved, 'H' solved with hints, 'A' abandoned, 'O' open.
    std::int64_t Play(int level, char how, int seconds = 100) {
        const std::int64_t id = Stats.Begin(level);
        if (how == 'S' || how == 'H') Stats.Solve(id, seconds, how == 'H');
        if (how == 'A') Stats.Abandon(id);
        return id;
    }

    std::filesystem::path Dir;
    TStatistics Stats;
};

TEST_F(StatisticsTest, FiguresFollowTheGamesOfALevel) {
    struct Case {
        const char* Name;
        const char* Games;  // in order, each 100 s unless the times say otherwise
        std::vector<int> Times;
        TLevelStats Want;
    };
    const Case cases[] = {
        {"nothing yet", "", {}, {0, 0, 0, -1, -1, 0, 0}},
        {"one solve", "S", {300}, {1, 1, 1, 300, 300, 1, 1}},
        {"a hint counts apart", "SH", {300, 200}, {2, 2, 1, 200, 250, 2, 2}},
        {"abandoning breaks the streak", "SSAS", {10, 20, 0, 30}, {4, 3, 3, 10, 20, 1, 2}},
        {"an open game breaks nothing", "SSO", {10, 20, 0}, {3, 2, 2, 10, 15, 2, 2}},
        {"abandoned last", "SSSA", {9, 8, 7, 0}, {4, 3, 3, 7, 8, 0, 3}},
    };
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ++level;  // a level of its own for each case
        for (std::size_t i = 0; c.Games[i]; ++i) Play(level, c.Games[i], c.Times[i]);
        EXPECT_EQ(Stats.Level(level), c.Want);
    }
}

TEST_F(StatisticsTest, MedianOfTheLastTwentyAndTheBestBefore) {
    for (int i = 1; i <= 25; ++i) Play(1, 'S', 1000 + i);  // the first five fall out of the median
    EXPECT_EQ(Stats.Level(1).Median, (1015 + 1016) / 2);
    int before = 0;
    const std::int64_t id = Stats.Begin(1);
    ASSERT_TRUE(Stats.Solve(id, 500, false, &before));
    EXPECT_EQ(before, 1001);
    EXPECT_EQ(Stats.Level(1).Best, 500);
    EXPECT_FALSE(Stats.Solve(id, 400, false)) << "a game ends once";
    Stats.Abandon(id);
    EXPECT_EQ(Stats.Level(1).Solved, 26) << "nor is a solved game abandoned";
    EXPECT_EQ(Stats.LevelOf(id), 1);
}

// Two running games, each with its own connection, writing at once: nothing is lost
// and neither fails on the other's lock.
TEST_F(StatisticsTest, TwoWritersAtOnce) {
    constexpr int kGames = 40;
    const auto writer = [&](int level, int* failures) {
        TStatistics mine;
        std::string error;
        if (!mine.Open(Path(), &error)) {
            *failures = kGames;
            return;
        }
        for (int i = 0; i < kGames; ++i) {
            const std::int64_t id = mine.Begin(level);
            if (id == 0 || !mine.Solve(id, 60 + i, i % 2 == 0)) ++*failures;
        }
    };
    int failA = 0, failB = 0;
    std::thread a(writer, 1, &failA), b(writer, 2, &failB);
    a.join();
    b.join();
    EXPECT_EQ(failA, 0);
    EXPECT_EQ(failB, 0);
    for (int level : {1, 2}) {
        const TLevelStats s = Stats.Level(level);
        EXPECT_EQ(s.Started, kGames);
        EXPECT_EQ(s.Solved, kGames);
        EXPECT_EQ(s.SolvedWithoutHints, kGames / 2);
        EXPECT_EQ(s.Streak, kGames);
    }
}

TEST_F(StatisticsTest, AFileThatIsNoDatabaseIsRefused) {
    const std::string junk = (Dir / "junk.db").string();
    { std::FILE* f = std::fopen(junk.c_str(), "w"); std::fputs("not a database at all, just text\n", f); std::fclose(f); }
    TStatistics other;
    std::string error;
    EXPECT_FALSE(other.Open(junk, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(other.Begin(1), 0);
    EXPECT_EQ(other.Level(1), TLevelStats{});
}

}  // namespace
