// One connection to one SQLite database file, and exactly what the library index needs of it:
// run SQL text, prepare statements cached by their exact SQL text, bind positional values,
// step through result rows, and one error value that carries SQLite's (extended) result code
// and message. It knows nothing of the index schema.
//
// Every connection is opened read-write, created when missing (private: 0600, as its journal
// and WAL files then are), in SQLite's multi-thread ("no mutex") mode, with extended result codes
// on and a busy time-out of 5 s: a database that another connection or process has locked is
// waited for that long before SQLITE_BUSY comes back as a Failure.
//
// Move-only (it owns the connection and its statements). The statement cache is not safe for
// concurrent changes: whoever shares one SQLiteDatabase between threads serialises every use
// of it (the index does so under its own lock). Statements returned by prepare() belong to the
// database and stay valid until close(), a move or destruction.
#pragma once

#include <cstdint>
#include <cstring>
#include <expected>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace nolt {

class SQLiteDatabase {
public:
    // Milliseconds a locked database is retried before SQLITE_BUSY is returned.
    static constexpr int kBusyTimeoutMilliseconds = 5000;

    // The value bound to one placeholder. Text is a view that SQLite reads in place, so it must
    // outlive the run or walk that binds it (each clears its bindings on the way out). Text is
    // bound up to its first NUL character, if any.
    using Value = std::variant<std::string_view, std::int64_t, double, std::nullptr_t>;

    struct Failure {
        // The SQLite result code, extended detail in the bits above the low 8.
        int code = 0;
        // The engine's message (or the wrapper's own: "closed", "cannot open", "unknown").
        std::string detail;

        // The primary result code: the low 8 bits.
        int primaryCode() const { return code & 0xFF; }
        // "SQLite error <code>: <detail>".
        std::string message() const;
        // Work its caller ended on purpose before it was done (SQLite's "interrupted", 9).
        static Failure interrupted() { return Failure{9, "interrupted"}; }

        bool operator==(const Failure&) const = default;
    };

    // The current row of a statement being stepped; valid only inside the row body. Columns
    // count from 0. Each reader gives nothing for SQL NULL (text also when the engine returns
    // no text), so callers put their own defaults in place.
    class Row {
    public:
        explicit Row(sqlite3_stmt* statement) noexcept : statement_(statement) {}
        std::optional<std::string_view> text(int column) const;
        std::optional<std::int64_t> int64(int column) const;
        std::optional<double> real(int column) const;
        int columnCount() const;

    private:
        sqlite3_stmt* statement_;
    };

    class Statement {
    public:
        explicit Statement(sqlite3_stmt* statement) noexcept : statement_(statement) {}
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        // Finalizes the prepared statement.
        ~Statement();

        // Binds, then steps to the end, discarding any rows.
        [[nodiscard]] std::expected<void, Failure> run(std::span<const Value> values);
        std::expected<void, Failure> run(std::initializer_list<Value> values) {
            return run(std::span<const Value>(values.begin(), values.size()));
        }

        // Binds, then hands every row to `body`. A body may return void (every row is visited)
        // or bool (false ends the walk early, as a success). A step result other than a row or
        // the end is the failure. The statement is reset on every way out, so a walk stopped
        // early never keeps the connection's read snapshot open. A first step that finds the
        // connection's snapshot stale (SQLITE_BUSY_SNAPSHOT) resets every statement of the
        // connection and steps once more.
        template <class Body>
        [[nodiscard]] std::expected<void, Failure> forEachRow(std::span<const Value> values, Body&& body);
        template <class Body>
        std::expected<void, Failure> forEachRow(std::initializer_list<Value> values, Body&& body) {
            return forEachRow(std::span<const Value>(values.begin(), values.size()), std::forward<Body>(body));
        }

    private:
        // Resets the statement, then binds `values` to placeholders 1, 2, 3... in order;
        // placeholders beyond the values stay NULL, as every walk leaves its statement with no
        // bindings. Stops at the first bind call that fails (more values than placeholders: code
        // 25, SQLITE_RANGE). Texts are not copied: they must outlive the walk.
        [[nodiscard]] std::expected<void, Failure> bind(std::span<const Value> values);
        // SQLITE_ROW gives true, SQLITE_DONE false, anything else the failure. `first`: no row
        // was delivered yet, so a stale snapshot may be retried.
        [[nodiscard]] std::expected<bool, Failure> step(bool first);
        // Resets the statement and clears its bindings when the walk leaves, whichever way.
        struct ResetOnExit {
            sqlite3_stmt* statement;
            ~ResetOnExit();
        };
        Failure failure(int code) const;

        sqlite3_stmt* statement_;
    };

    // Opens (creating when missing) the file at `path` with flags 0x8006 (read-write, create,
    // no mutex) and the default file-system layer, then switches on extended result codes
    // and sets the busy time-out. The connection takes no lock of its own, since its owner
    // serialises every use of it; and SQLite keeps no process-wide count of its memory
    // (asked for by nothing here), set before the first connection: each of those locks cost
    // a rebuild, which makes millions of calls, about a twentieth of its time.
    [[nodiscard]] static std::expected<SQLiteDatabase, Failure> open(const std::filesystem::path& path);

    SQLiteDatabase(SQLiteDatabase&& other) noexcept;
    SQLiteDatabase& operator=(SQLiteDatabase&& other) noexcept;
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;
    ~SQLiteDatabase();

    // Runs the text with sqlite3_exec; several statements separated by semicolons run in order.
    // Outside an explicit transaction, a stale snapshot (SQLITE_BUSY_SNAPSHOT) resets every
    // statement of the connection and runs the text once more; give such texts that may run
    // again (a single statement, or idempotent ones).
    [[nodiscard]] std::expected<void, Failure> execute(const std::string& sql);

    // Runs `body` (returning an expected) with every statement it runs reading one snapshot of
    // the file, so that a commit by another connection between two of them can never show a
    // mix of old and new rows. Inside a transaction already open, `body` just runs in it.
    template <class Body>
    auto onOneSnapshot(Body&& body) -> decltype(body());
    // An explicit transaction is open on this connection.
    bool inTransaction() const;

    // The statement of this exact text, compiled on first use (only its first statement) and
    // cached until close(); a text differing only in white space is another entry. A text with
    // no statement at all fails with code 0; nothing is cached on failure.
    [[nodiscard]] std::expected<Statement*, Failure> prepare(std::string_view sql);

    // The cached statement of `sql`, then its run or forEachRow: one call for the common case.
    [[nodiscard]] std::expected<void, Failure> run(std::string_view sql, std::span<const Value> values);
    [[nodiscard]] std::expected<void, Failure> run(std::string_view sql, std::initializer_list<Value> values) {
        return run(sql, std::span<const Value>(values.begin(), values.size()));
    }
    template <class Body>
    [[nodiscard]] std::expected<void, Failure> forEachRow(std::string_view sql, std::span<const Value> values,
                                                          Body&& body) {
        std::expected<Statement*, Failure> statement = prepare(sql);
        if (!statement) {
            return std::unexpected(statement.error());
        }
        return (*statement)->forEachRow(values, std::forward<Body>(body));
    }
    template <class Body>
    [[nodiscard]] std::expected<void, Failure> forEachRow(std::string_view sql, std::initializer_list<Value> values,
                                                          Body&& body) {
        return forEachRow(sql, std::span<const Value>(values.begin(), values.size()), std::forward<Body>(body));
    }

    // Finalizes every cached statement and closes the connection; later calls fail with the
    // detail "closed". Closing twice is harmless.
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // The raw connection, for the few settings the wrapper does not cover (reset of a damaged
    // file, checkpoints). Null once closed.
    sqlite3* handle() const { return handle_; }

private:
    explicit SQLiteDatabase(sqlite3* handle) noexcept : handle_(handle) {}
    Failure failure(int code) const;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* handle_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> cache_;
};

template <class Body>
std::expected<void, SQLiteDatabase::Failure> SQLiteDatabase::Statement::forEachRow(std::span<const Value> values,
                                                                                   Body&& body) {
    const ResetOnExit reset{statement_};
    if (std::expected<void, Failure> bound = bind(values); !bound) {
        return bound;
    }
    for (bool first = true;; first = false) {
        const std::expected<bool, Failure> row = step(first);
        if (!row) {
            return std::unexpected(row.error());
        }
        if (!*row) {
            return {};
        }
        const Row current(statement_);
        if constexpr (std::is_same_v<std::invoke_result_t<Body&, const Row&>, bool>) {
            if (!body(current)) {
                return {};
            }
        } else {
            body(current);
        }
    }
}

template <class Body>
auto SQLiteDatabase::onOneSnapshot(Body&& body) -> decltype(body()) {
    if (handle_ == nullptr || inTransaction()) {
        return body();
    }
    // A deferred transaction takes its snapshot at its first read: read the schema at once, so
    // the snapshot is fixed before the body looks at the data version.
    if (std::expected<void, Failure> begun = execute("BEGIN; SELECT count(*) FROM sqlite_schema"); !begun) {
        return std::unexpected(begun.error());
    }
    auto outcome = body();
    if (std::expected<void, Failure> ended = execute(outcome ? "COMMIT" : "ROLLBACK"); !ended && outcome) {
        return std::unexpected(ended.error());
    }
    return outcome;
}

}  // namespace nolt
