/*
 * Pins down how the SQLite wrapper treats connections, cached statements, bindings, row walks and
 * errors, using a real database file. Statements come from prepare, belong to the connection's
 * cache and are used again and again, so many tests run one twice to show that bindings and
 * position do not carry over. Two tests open the same file twice, since locks and snapshots only
 * matter between connections. Errors are compared by SQLite's numeric codes and by the message
 * built from them.
 */
#include "core/index/SQLiteDatabase.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

using Value = SQLiteDatabase::Value;

// Each test has its own folder, and therefore a database that starts empty.
class SQLiteDatabaseTest : public ::testing::Test {
protected:
    // The path is the same on every call, so calling this twice in a test gives two connections to
    // one file.
    SQLiteDatabase openDatabase() {
        auto database = SQLiteDatabase::open(folder_ / "test.sqlite");
        EXPECT_TRUE(database.has_value());
        return std::move(*database);
    }

    test::TemporaryDirectory folder_;
};

// Whether another process sees this process's shared lock on the database file (the range SQLite
// locks for readers, from its pending byte on): the answer of a child process that looks, 0 when
// it sees one.
int sharedLockSeenFromAnotherProcess(const std::filesystem::path& file) {
    // A process is not shown its own record locks by F_GETLK, so the question has to come from
    // another one. A forked child does not inherit the locks of its parent and sees them as any
    // other process would.
    const pid_t child = fork();
    if (child == 0) {
        const int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        // _exit ends the child without running the exit handlers and buffered output it copied
        // from the test process. Status 2 means that it could not look.
        if (descriptor < 0) _exit(2);
        struct flock wanted {};
        // A write lock is what conflicts with a reader's shared lock; asking about a read lock
        // would find no conflict.
        wanted.l_type = F_WRLCK;
        wanted.l_whence = SEEK_SET;
        // The pending byte is at 0x40000000 and the reserved byte follows it, so the 510 bytes of
        // the shared range start at + 2.
        wanted.l_start = 0x40000000 + 2;
        wanted.l_len = 510;
        // Nothing is locked here: the call overwrites the structure with the lock that stands in
        // the way, or sets its type to F_UNLCK when there is none.
        if (fcntl(descriptor, F_GETLK, &wanted) != 0) _exit(2);
        _exit(wanted.l_type == F_UNLCK ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that did not exit normally gives -1, which no caller can take for the 0 of a lock
    // that was seen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A second connection of this process must not drop the locks the first holds: another process
// would then take the database for unused and checkpoint or remove its write-ahead log under it.
TEST_F(SQLiteDatabaseTest, OpeningAgainKeepsTheLocksOfAConnectionAlreadyOpen) {
    SQLiteDatabase first = openDatabase();
    ASSERT_TRUE(first.execute("PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1)"));
    // Shows that the lock is there before the second connection opens, so the same check
    // afterwards tells what that opening did.
    ASSERT_EQ(sharedLockSeenFromAnotherProcess(folder_ / "test.sqlite"), 0);
    // POSIX drops a process's record locks on a file as soon as it closes any descriptor of that
    // file. Opening and closing the database file directly on the way to a second connection would
    // therefore release the locks of the first.
    SQLiteDatabase second = openDatabase();
    EXPECT_EQ(sharedLockSeenFromAnotherProcess(folder_ / "test.sqlite"), 0);
}

TEST_F(SQLiteDatabaseTest, PreparedStatementsAreCachedByTheirExactText) {
    SQLiteDatabase database = openDatabase();
    auto first = database.prepare("SELECT 1");
    auto second = database.prepare("SELECT 1");
    auto spaced = database.prepare("SELECT  1");
    ASSERT_TRUE(first && second && spaced);
    // The same pointer comes back, so callers of equal text share one statement and its state. One
    // more space makes another text and another statement.
    EXPECT_EQ(*first, *second);
    EXPECT_NE(*first, *spaced);
}

TEST_F(SQLiteDatabaseTest, TextsWithoutAStatementFailWithCodeZero) {
    SQLiteDatabase database = openDatabase();
    // SQLite compiles such a text without an error but returns no statement. The wrapper turns
    // that into a failure, with code 0 because the engine reported none.
    for (const char* sql : {"", "   ", "-- only a comment", "/* a block */"}) {
        auto statement = database.prepare(sql);
        ASSERT_FALSE(statement) << sql;
        EXPECT_EQ(statement.error().code, 0) << sql;
    }
    // Nothing was cached: a failed text fails again.
    EXPECT_FALSE(database.prepare(""));
}

TEST_F(SQLiteDatabaseTest, ErrorsCarryTheEngineCodeAndMessage) {
    SQLiteDatabase database = openDatabase();
    auto syntax = database.prepare("SELEC 1");
    ASSERT_FALSE(syntax);
    EXPECT_EQ(syntax.error().code, 1);
    EXPECT_EQ(syntax.error().message(), "SQLite error 1: near \"SELEC\": syntax error");

    ASSERT_TRUE(database.execute("CREATE TABLE t(id TEXT UNIQUE); INSERT INTO t VALUES('a')"));
    auto insert = database.prepare("INSERT INTO t VALUES(?)");
    ASSERT_TRUE(insert);
    // The table already holds this value, so the insert breaks the UNIQUE rule when it runs, not
    // when it is prepared.
    auto duplicate = (*insert)->run({std::string_view("a")});
    ASSERT_FALSE(duplicate);
    // Extended codes are on: SQLITE_CONSTRAINT_UNIQUE, whose low 8 bits are SQLITE_CONSTRAINT.
    EXPECT_EQ(duplicate.error().code, 2067);
    // 2067 is 8 * 256 + 19, so keeping the low 8 bits leaves 19.
    EXPECT_EQ(duplicate.error().primaryCode(), 19);

    auto failed = database.execute("INSERT INTO missing VALUES(1)");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "SQLite error 1: no such table: missing");
}

TEST_F(SQLiteDatabaseTest, BindingFillsPlaceholdersInOrderAndClearsTheRest) {
    SQLiteDatabase database = openDatabase();
    auto statement = database.prepare("SELECT ?, ?, ?, ?, ?");
    ASSERT_TRUE(statement);

    struct Seen {
        std::optional<std::string> text;
        std::optional<std::int64_t> integer;
        std::optional<double> real;
        bool nullIsNull = false;
        bool lastIsNull = false;
    } seen;
    auto read = [&](const SQLiteDatabase::Row& row) {
        // The text is copied because SQLite's column memory is only valid until the statement
        // moves on or is reset.
        if (auto text = row.text(0)) seen.text = std::string(*text);
        seen.integer = row.int64(1);
        seen.real = row.real(2);
        // NULL must come back as no value from each getter, not as an empty text or a zero.
        seen.nullIsNull = !row.text(3) && !row.int64(3) && !row.real(3);
        seen.lastIsNull = !row.int64(4);
    };
    ASSERT_TRUE(
        (*statement)->forEachRow({std::string_view("word"), std::int64_t{-7}, 2.5, nullptr, std::int64_t{9}}, read));
    EXPECT_EQ(seen.text, "word");
    EXPECT_EQ(seen.integer, -7);
    EXPECT_EQ(seen.real, 2.5);
    EXPECT_TRUE(seen.nullIsNull);
    EXPECT_FALSE(seen.lastIsNull);

    // Fewer values: the bindings of the last use were cleared, so the rest are NULL.
    ASSERT_TRUE((*statement)->forEachRow({std::string_view("again")}, read));
    // Only the first of the five placeholders got a value this time; a kept binding would still
    // show -7 here and 9 in the last column.
    EXPECT_EQ(seen.integer, std::nullopt);
    EXPECT_TRUE(seen.lastIsNull);
}

TEST_F(SQLiteDatabaseTest, BindingMoreValuesThanPlaceholdersIsARangeError) {
    SQLiteDatabase database = openDatabase();
    auto statement = database.prepare("SELECT ?");
    ASSERT_TRUE(statement);
    auto result = (*statement)->run({std::int64_t{1}, std::int64_t{2}});
    ASSERT_FALSE(result);
    // 25 is SQLITE_RANGE, the engine's answer to binding a position the statement does not have.
    EXPECT_EQ(result.error().code, 25);

    // The value bound before the failure is not left behind for the next use.
    bool null = false;
    // Run without values, the placeholder must read as NULL; a 1 would be left from the failed
    // call.
    ASSERT_TRUE((*statement)->forEachRow({}, [&](const SQLiteDatabase::Row& row) { null = !row.int64(0); }));
    EXPECT_TRUE(null);
}

TEST_F(SQLiteDatabaseTest, TextIsBoundUpToItsFirstNulCharacter) {
    SQLiteDatabase database = openDatabase();
    auto statement = database.prepare("SELECT ?, length(?)");
    ASSERT_TRUE(statement);
    // The length is given because construction from a plain C string would already stop at the
    // NUL, and the wrapper would have nothing to cut.
    const std::string withNul("ab\0cd", 5);
    std::string text;
    std::optional<std::int64_t> length;
    ASSERT_TRUE(
        (*statement)
            ->forEachRow({std::string_view(withNul), std::string_view(withNul)}, [&](const SQLiteDatabase::Row& row) {
                text = std::string(row.text(0).value_or("?"));
                length = row.int64(1);
            }));
    // Both the returned text and SQLite's own length end before the NUL, so the cut happened when
    // binding and not when reading.
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(length, 2);
}

TEST_F(SQLiteDatabaseTest, RunDiscardsRowsAndForEachRowVisitsEveryRowUnlessTheBodyStops) {
    SQLiteDatabase database = openDatabase();
    ASSERT_TRUE(database.execute("CREATE TABLE n(v INTEGER); INSERT INTO n VALUES(1),(2),(3)"));
    auto select = database.prepare("SELECT v FROM n ORDER BY v");
    ASSERT_TRUE(select);
    EXPECT_TRUE((*select)->run({}));

    std::vector<std::int64_t> all;
    ASSERT_TRUE((*select)->forEachRow({}, [&](const SQLiteDatabase::Row& row) { all.push_back(*row.int64(0)); }));
    EXPECT_EQ(all, (std::vector<std::int64_t>{1, 2, 3}));

    // A walk that stopped midway leaves nothing behind: the next use starts from the top.
    std::vector<std::int64_t> first;
    // A body that returns false ends the walk, while one that returns nothing, as above, is taken
    // to the last row.
    ASSERT_TRUE((*select)->forEachRow({}, [&](const SQLiteDatabase::Row& row) {
        first.push_back(*row.int64(0));
        return false;
    }));
    EXPECT_EQ(first, (std::vector<std::int64_t>{1}));
    all.clear();
    ASSERT_TRUE((*select)->forEachRow({}, [&](const SQLiteDatabase::Row& row) { all.push_back(*row.int64(0)); }));
    EXPECT_EQ(all.size(), 3u);
}

TEST_F(SQLiteDatabaseTest, AWalkStoppedEarlyKeepsNoSnapshotAndAStaleOneIsRetried) {
    SQLiteDatabase reader = openDatabase();
    SQLiteDatabase writer = openDatabase();
    ASSERT_TRUE(writer.execute("PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1), (2), (3)"));
    // Takes the connection as an argument, so the same query can show what each side sees.
    const auto count = [&](SQLiteDatabase& database) {
        std::int64_t rows = 0;
        EXPECT_TRUE(database.forEachRow("SELECT count(*) FROM t", {},
                                        [&](const SQLiteDatabase::Row& row) { rows = row.int64(0).value_or(-1); }));
        return rows;
    };

    // A walk its body stops leaves nothing active: the reader sees the writer's later rows and
    // may write itself.
    int visited = 0;
    // The count becomes 1 and 1 < 1 is false, so the walk ends on the first of three rows with the
    // statement not run to its end.
    ASSERT_TRUE(reader.forEachRow("SELECT x FROM t", {}, [&](const SQLiteDatabase::Row&) { return ++visited < 1; }));
    EXPECT_EQ(visited, 1);
    ASSERT_TRUE(writer.run("INSERT INTO t VALUES (4)", {}));
    EXPECT_EQ(count(reader), 4);
    EXPECT_TRUE(reader.run("INSERT INTO t VALUES (5)", {}));
    EXPECT_TRUE(reader.execute("BEGIN IMMEDIATE; INSERT INTO t VALUES (6); COMMIT"));

    // A statement left active by other code keeps the reader on an old snapshot; once the
    // writer commits, the reader's own writes meet SQLITE_BUSY_SNAPSHOT, which resets the
    // connection's statements and succeeds on the retry.
    for (const char* write : {"run", "execute"}) {
        SCOPED_TRACE(write);
        // Prepared through the raw handle, so the wrapper's cache does not know of it.
        sqlite3_stmt* leaked = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(reader.handle(), "SELECT x FROM t", -1, &leaked, nullptr), SQLITE_OK);
        // The first step opens a read transaction, and with it a snapshot that lasts until the
        // statement is reset or finalized.
        ASSERT_EQ(sqlite3_step(leaked), SQLITE_ROW);
        // This commit makes the reader's snapshot stale, and a connection in WAL mode may not
        // write from a stale one.
        ASSERT_TRUE(writer.run("INSERT INTO t VALUES (7)", {}));
        const auto written = std::string_view(write) == "run" ? reader.run("INSERT INTO t VALUES (8)", {})
                                                              : reader.execute("BEGIN IMMEDIATE");
        EXPECT_TRUE(written) << written.error().message();
        // The execute case leaves its transaction open, and it has to be committed to release the
        // write lock.
        if (std::string_view(write) == "execute") {
            ASSERT_TRUE(reader.execute("COMMIT"));
        }
        sqlite3_finalize(leaked);
    }
    // Six rows before the loop, two from the run case and one from the execute case, which begins
    // a transaction but inserts nothing: 6 + 2 + 1 = 9.
    EXPECT_EQ(count(writer), 9);
}

TEST_F(SQLiteDatabaseTest, AfterCloseEveryCallFailsWithClosed) {
    SQLiteDatabase database = openDatabase();
    // Puts the statement into the cache, so the failure below shows that a closed connection does
    // not answer from it either.
    ASSERT_TRUE(database.prepare("SELECT 1"));
    database.close();
    EXPECT_FALSE(database.isOpen());
    auto cached = database.prepare("SELECT 1");
    ASSERT_FALSE(cached);
    EXPECT_EQ(cached.error().detail, "closed");
    EXPECT_EQ(database.execute("SELECT 1").error().detail, "closed");
    // Closing a second time must do no harm.
    database.close();
}

TEST_F(SQLiteDatabaseTest, OpeningAFileInAMissingFolderFails) {
    auto database = SQLiteDatabase::open(folder_ / "missing" / "test.sqlite");
    ASSERT_FALSE(database);
    EXPECT_EQ(database.error().primaryCode(), 14);  // SQLITE_CANTOPEN
}

TEST_F(SQLiteDatabaseTest, AMovedDatabaseKeepsItsConnectionAndStatements) {
    SQLiteDatabase database = openDatabase();
    auto statement = database.prepare("SELECT 41 + 1");
    ASSERT_TRUE(statement);
    SQLiteDatabase moved = std::move(database);
    // The source of a move is asked on purpose: it has to report itself closed, since the
    // connection now belongs to the other object.
    EXPECT_FALSE(database.isOpen());
    auto again = moved.prepare("SELECT 41 + 1");
    ASSERT_TRUE(again);
    // The cache moved along with the connection, so statement pointers taken before the move stay
    // usable.
    EXPECT_EQ(*again, *statement);
    std::optional<std::int64_t> answer;
    ASSERT_TRUE((*again)->forEachRow({}, [&](const SQLiteDatabase::Row& row) { answer = row.int64(0); }));
    EXPECT_EQ(answer, 42);
}

}  // namespace
}  // namespace nolt
