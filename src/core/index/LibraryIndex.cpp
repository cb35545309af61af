// Opening, checking and emptying the index file, and the kinds of its entries.

#include "core/index/LibraryIndex.h"

#include "core/index/IndexMemory.h"
#include "core/index/IndexSchema.h"

#include <sqlite3.h>

#include <utility>

namespace nolt {

namespace {

struct KindInfo {
    LibraryIndex::EntryKind kind;
    std::string_view text;
    double weight;
};

constexpr std::array<KindInfo, 11> kEntryKinds{{
    {LibraryIndex::EntryKind::title, "title", 6.0},
    {LibraryIndex::EntryKind::claim, "claim", 4.5},
    {LibraryIndex::EntryKind::notes, "notes", 1.5},
    {LibraryIndex::EntryKind::roughNote, "rough_note", 3.0},
    {LibraryIndex::EntryKind::passage, "passage", 5.0},
    {LibraryIndex::EntryKind::transcript, "transcript", 1.5},
    {LibraryIndex::EntryKind::question, "question", 3.0},
    {LibraryIndex::EntryKind::answer, "answer", 2.0},
    {LibraryIndex::EntryKind::attachmentName, "attachment_name", 4.0},
    {LibraryIndex::EntryKind::attachmentText, "attachment_text", 2.5},
    {LibraryIndex::EntryKind::tag, "tag", 5.5},
}};

const KindInfo& infoOf(LibraryIndex::EntryKind kind) { return kEntryKinds[static_cast<std::size_t>(kind)]; }

// Empties the database file in place: SQLite rewrites it as an empty database inside its own
// write transaction, so other connections, in this process or another, keep a valid file and
// simply see an empty one. This works on damaged files too, where deleting and recreating the
// file would leave other processes on an orphaned copy.
[[nodiscard]] std::expected<void, SQLiteDatabase::Failure> emptyInPlace(SQLiteDatabase& database) {
    sqlite3* handle = database.handle();
    // The schema must have been read (or have failed to be read) first.
    sqlite3_exec(handle, "SELECT name FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    const std::expected<void, SQLiteDatabase::Failure> vacuum = database.execute("VACUUM");
    sqlite3_db_config(handle, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    return vacuum;
}

}  // namespace

static_assert(kEntryKinds.size() == LibraryIndex::allEntryKinds.size());

std::string_view LibraryIndex::entryKindText(EntryKind kind) { return infoOf(kind).text; }

double LibraryIndex::weight(EntryKind kind) { return infoOf(kind).weight; }

std::optional<LibraryIndex::EntryKind> LibraryIndex::entryKindFromText(std::string_view text) {
    for (const KindInfo& info : kEntryKinds) {
        if (info.text == text) {
            return info.kind;
        }
    }
    return std::nullopt;
}

LibraryIndex::LibraryIndex(LibraryReader reader, std::filesystem::path url, bool autoRepair,
                           std::shared_ptr<const ClaimVerifier> verifier)
    : reader_(std::move(reader)), url_(std::move(url)), autoRepair_(autoRepair), verifier_(std::move(verifier)) {}

LibraryIndex::~LibraryIndex() = default;

LibraryIndex::Result<std::unique_ptr<LibraryIndex>> LibraryIndex::open(LibraryReader reader,
                                                                       std::optional<std::filesystem::path> url,
                                                                       bool autoRepair,
                                                                       std::shared_ptr<const ClaimVerifier> verifier) {
    // The library's own index lives in "local", which must be a real folder of the library.
    const std::filesystem::path within = url ? std::filesystem::path() : reader.root();
    std::filesystem::path file = url ? std::move(*url) : reader.root() / "local" / "index.sqlite";
    if (std::expected<void, FileError> folder =
            reader.files().createFolderDurably(file.parent_path(), FileModes::privateFolder, within);
        !folder) {
        return std::unexpected(Failure{SQLITE_CANTOPEN, folder.error().message()});
    }
    std::unique_ptr<LibraryIndex> index(
        new LibraryIndex(std::move(reader), std::move(file), autoRepair, std::move(verifier)));
    index->session_ = IndexSession::open(index->url_);
    Result<void> opened = index->openConnection();
    if (!opened) {
        // Only a damaged file is repaired; a busy or unopenable one is somebody else's, or
        // not ours to touch.
        if (!autoRepair || !isDamage(opened.error())) {
            return std::unexpected(opened.error());
        }
        if (Result<void> reset = index->reset(); !reset) {
            return std::unexpected(reset.error());
        }
    }
    return index;
}

LibraryIndex::Result<IndexMemory*> LibraryIndex::memory() {
    if (!memory_) {
        return std::unexpected(Failure{SQLITE_MISUSE, "index closed"});
    }
    return memory_->current();
}

int LibraryIndex::recoveries() const {
    std::lock_guard lock(mutex_);
    return recoveries_;
}

std::int64_t LibraryIndex::releaseMemory() {
    std::lock_guard lock(mutex_);
    if (!database_) return 0;
    const auto cached = [&] {
        int current = 0;
        int highest = 0;
        sqlite3_db_status(database_->handle(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
        return static_cast<std::int64_t>(current);
    };
    const std::int64_t before = cached();
    sqlite3_db_release_memory(database_->handle());
    return before - cached();
}

LibraryIndex::Result<void> LibraryIndex::openConnection() {
    Result<SQLiteDatabase> opened = SQLiteDatabase::open(url_);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    SQLiteDatabase& database = *opened;
    for (const char* pragma : IndexSchema::connectionPragmas) {
        if (Result<void> done = database.execute(pragma); !done) {
            return done;
        }
    }
    if (Result<void> meta = database.execute(IndexSchema::metaTable); !meta) {
        return meta;
    }
    std::optional<std::string> version;
    Result<void> read =
        database.forEachRow("SELECT value FROM meta WHERE key = 'schema'", {}, [&](const SQLiteDatabase::Row& row) {
            const std::optional<std::string_view> text = row.text(0);
            version = text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
        });
    if (!read) {
        return read;
    }
    if (version && *version != IndexSchema::version) {
        return std::unexpected(Failure{SQLITE_CORRUPT, "index schema " + *version});
    }
    if (!session_ || session_->needsCheck()) {
        bool ok = false;
        Result<void> checked = database.forEachRow("PRAGMA quick_check", {}, [&](const SQLiteDatabase::Row& row) {
            ok = ok || row.text(0) == std::optional<std::string_view>("ok");
        });
        if (!checked) {
            return checked;
        }
        if (!ok) {
            return std::unexpected(Failure{SQLITE_CORRUPT, "quick_check failed"});
        }
    }
    if (Result<void> schema = database.execute(IndexSchema::schema); !schema) {
        return schema;
    }
    // Files written before the assistant confirmation was stored carry the same version but
    // lack its column: they are rebuilt like a file of an older version.
    if (!database.prepare("SELECT by_assistant FROM claims LIMIT 0")) {
        return std::unexpected(Failure{SQLITE_CORRUPT, "index schema 3 without assistant confirmations"});
    }
    Result<std::unique_ptr<IndexMemory>> fresh = IndexMemory::install(database);
    if (!fresh) {
        return std::unexpected(fresh.error());
    }
    // The held connection's memory goes before the connection does.
    memory_.reset();
    database_ = std::move(*opened);
    memory_ = std::move(*fresh);
    dropCopies();
    if (session_) {
        session_->checked();
    }
    return {};
}

LibraryIndex::Result<void> LibraryIndex::reset() {
    std::lock_guard lock(mutex_);
    memory_.reset();
    database_.reset();
    ++recoveries_;
    unreadable_.clear();
    Result<SQLiteDatabase> raw = SQLiteDatabase::open(url_);
    if (!raw) {
        return std::unexpected(raw.error());
    }
    if (Result<void> emptied = emptyInPlace(*raw); !emptied) {
        return emptied;
    }
    raw->close();
    // An emptied file has nothing left to check.
    if (session_) {
        session_->checked();
    }
    return openConnection();
}

}  // namespace nolt
