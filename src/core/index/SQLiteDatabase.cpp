#include "core/index/SQLiteDatabase.h"

#include "core/files/FileModes.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include <utility>

namespace nolt {

namespace {

// SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX (see open()).
constexpr int kOpenFlags = 0x8006;
static_assert(kOpenFlags == (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX));

std::string connectionMessage(sqlite3* handle) {
    if (handle == nullptr) {
        return "closed";
    }
    const char* message = sqlite3_errmsg(handle);
    return message != nullptr ? message : "unknown";
}

// Resets every statement of the connection, which ends its implicit read transaction so that
// the next step starts from the newest snapshot.
void resetStatements(sqlite3* handle) {
    for (sqlite3_stmt* statement = sqlite3_next_stmt(handle, nullptr); statement != nullptr;
         statement = sqlite3_next_stmt(handle, statement)) {
        sqlite3_reset(statement);
    }
}

}  // namespace

std::string SQLiteDatabase::Failure::message() const { return fmt::format("SQLite error {}: {}", code, detail); }

// --- Row ---------------------------------------------------------------------------------------

std::optional<std::string_view> SQLiteDatabase::Row::text(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) {
        return std::nullopt;
    }
    // The length after the text call, which may have converted the value.
    const int length = sqlite3_column_bytes(statement_, column);
    return std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

std::optional<std::int64_t> SQLiteDatabase::Row::int64(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_int64(statement_, column);
}

std::optional<double> SQLiteDatabase::Row::real(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_double(statement_, column);
}

int SQLiteDatabase::Row::columnCount() const { return sqlite3_column_count(statement_); }

// --- Statement -----------------------------------------------------------------------------------

SQLiteDatabase::Statement::~Statement() { sqlite3_finalize(statement_); }

// The bindings go too: they point into the caller's texts, which may end with the call.
SQLiteDatabase::Statement::ResetOnExit::~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

SQLiteDatabase::Failure SQLiteDatabase::Statement::failure(int code) const {
    return Failure{code, connectionMessage(sqlite3_db_handle(statement_))};
}

std::expected<void, SQLiteDatabase::Failure> SQLiteDatabase::Statement::bind(std::span<const Value> values) {
    sqlite3_reset(statement_);
    int position = 1;
    for (const Value& value : values) {
        int result = SQLITE_OK;
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            // Up to the first NUL, as a NUL-terminated bind would.
            const void* nul = std::memchr(text->data(), '\0', text->size());
            const std::size_t length = nul != nullptr ? static_cast<const char*>(nul) - text->data() : text->size();
            // Not copied: the walk that steps the statement clears its bindings before it returns,
            // while the caller's texts still exist. A rebuild binds some 300,000 of them.
            result = sqlite3_bind_text64(statement_, position, text->data(), length, SQLITE_STATIC, SQLITE_UTF8);
        } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            result = sqlite3_bind_int64(statement_, position, *integer);
        } else if (const auto* real = std::get_if<double>(&value)) {
            result = sqlite3_bind_double(statement_, position, *real);
        } else {
            result = sqlite3_bind_null(statement_, position);
        }
        if (result != SQLITE_OK) {
            return std::unexpected(failure(result));
        }
        ++position;
    }
    return {};
}

std::expected<bool, SQLiteDatabase::Failure> SQLiteDatabase::Statement::step(bool first) {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_BUSY_SNAPSHOT && first) {
        resetStatements(sqlite3_db_handle(statement_));
        result = sqlite3_step(statement_);
    }
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    return std::unexpected(failure(result));
}

std::expected<void, SQLiteDatabase::Failure> SQLiteDatabase::Statement::run(std::span<const Value> values) {
    return forEachRow(values, [](const Row&) {});
}

// --- SQLiteDatabase ------------------------------------------------------------------------------

std::expected<SQLiteDatabase, SQLiteDatabase::Failure> SQLiteDatabase::open(const std::filesystem::path& path) {
    // SQLite makes a missing database 0644 and gives its journal and WAL files the database's
    // mode; an empty file made private here first is a new database to it, so all of them are
    // the owner's alone. Only a missing file is made: closing a descriptor of a database that
    // another connection of this process holds would drop that connection's POSIX locks. A
    // failure here is left for SQLite to report.
    int made;
    do {
        made = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, FileModes::privateFile);
    } while (made < 0 && errno == EINTR);
    if (made >= 0) ::close(made);
    // Refused harmlessly once SQLite has started, by an earlier connection or another library.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &handle, kOpenFlags, nullptr);
    if (result != SQLITE_OK) {
        Failure failure{result, handle != nullptr ? connectionMessage(handle) : "cannot open"};
        sqlite3_close_v2(handle);
        return std::unexpected(std::move(failure));
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
    return SQLiteDatabase(handle);
}

SQLiteDatabase::SQLiteDatabase(SQLiteDatabase&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), cache_(std::move(other.cache_)) {
    other.cache_.clear();
}

SQLiteDatabase& SQLiteDatabase::operator=(SQLiteDatabase&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        cache_ = std::move(other.cache_);
        other.cache_.clear();
    }
    return *this;
}

SQLiteDatabase::~SQLiteDatabase() { close(); }

SQLiteDatabase::Failure SQLiteDatabase::failure(int code) const { return Failure{code, connectionMessage(handle_)}; }

bool SQLiteDatabase::inTransaction() const { return handle_ != nullptr && sqlite3_get_autocommit(handle_) == 0; }

std::expected<void, SQLiteDatabase::Failure> SQLiteDatabase::execute(const std::string& sql) {
    if (handle_ == nullptr) {
        return std::unexpected(Failure{SQLITE_MISUSE, "closed"});
    }
    const bool outsideTransaction = sqlite3_get_autocommit(handle_) != 0;
    char* error = nullptr;
    int result = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &error);
    if (result == SQLITE_BUSY_SNAPSHOT && outsideTransaction) {
        sqlite3_free(error);
        error = nullptr;
        resetStatements(handle_);
        result = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &error);
    }
    if (result == SQLITE_OK) {
        return {};
    }
    Failure failure{result, error != nullptr ? error : "unknown"};
    sqlite3_free(error);
    return std::unexpected(std::move(failure));
}

std::expected<SQLiteDatabase::Statement*, SQLiteDatabase::Failure> SQLiteDatabase::prepare(std::string_view sql) {
    if (const auto cached = cache_.find(sql); cached != cache_.end()) {
        return cached->second.get();
    }
    if (handle_ == nullptr) {
        return std::unexpected(Failure{SQLITE_MISUSE, "closed"});
    }
    sqlite3_stmt* compiled = nullptr;
    const int result = sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &compiled, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(compiled);
        return std::unexpected(failure(result));
    }
    if (compiled == nullptr) {
        // Only white space or comments: SQLite succeeds without a statement.
        return std::unexpected(failure(SQLITE_OK));
    }
    auto statement = std::make_unique<Statement>(compiled);
    Statement* pointer = statement.get();
    cache_.emplace(std::string(sql), std::move(statement));
    return pointer;
}

std::expected<void, SQLiteDatabase::Failure> SQLiteDatabase::run(std::string_view sql, std::span<const Value> values) {
    std::expected<Statement*, Failure> statement = prepare(sql);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    return (*statement)->run(values);
}

void SQLiteDatabase::close() {
    cache_.clear();
    if (handle_ != nullptr) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

}  // namespace nolt
