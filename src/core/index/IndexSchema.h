// The SQL text of the index file's format: the connection settings, the schema version, and
// the tables, indexes and full-text table, each created only when missing.
// Compile-time constants; any thread.
#pragma once

#include <array>

namespace nolt::IndexSchema {

// 3 adds the link from each statement's full-text entry to its statement, each entry's kind
// beside its text, and whether a statement was confirmed at an assistant's request; a file of
// an older version is emptied and rebuilt on opening.
inline constexpr const char* version = "3";

// Run on every new connection, in this order. The journal size limit keeps the write-ahead
// log from staying as large as the largest write (a full rebuild) once it has been
// checkpointed.
// The page cache of 32 MiB, filled only as pages are read, keeps the posting lists of the
// words a person searches for in memory between the searches of one typing session.
inline constexpr std::array<const char*, 4> connectionPragmas{
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "PRAGMA journal_size_limit=16777216",
    "PRAGMA cache_size=-32768",
};

inline constexpr const char* metaTable = "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT)";

// The statements' index by kind and state, shared by the schema and the rebuild.
#define NOLT_INDEX_CLAIMS_KIND "CREATE INDEX IF NOT EXISTS claims_kind ON claims(kind, state);"

// The full-text table's columns and tokenizer, shared by the schema and the rebuild.
#define NOLT_INDEX_ENTRIES_DEFINITION                                                              \
    "entries USING fts5(text, kind UNINDEXED, ref UNINDEXED, state UNINDEXED, seconds UNINDEXED, " \
    "source UNINDEXED, tokenize = 'porter unicode61 remove_diacritics 2');"

inline constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS meetings(mkey INTEGER PRIMARY KEY, id TEXT UNIQUE NOT NULL, title TEXT NOT NULL, "
    "date REAL NOT NULL, created REAL NOT NULL, ended REAL, modified REAL, fp_modified REAL NOT NULL, "
    "fp_size INTEGER NOT NULL, fp_inode INTEGER NOT NULL, looks_demo INTEGER NOT NULL, "
    "passage_count INTEGER NOT NULL, claim_count INTEGER NOT NULL, confirmed_count INTEGER NOT NULL, "
    "decision_count INTEGER NOT NULL, action_count INTEGER NOT NULL, folder_id TEXT, "
    "tags TEXT NOT NULL DEFAULT '[]');"
    "CREATE INDEX IF NOT EXISTS meetings_date ON meetings(date);"
    "CREATE INDEX IF NOT EXISTS meetings_folder ON meetings(folder_id);"
    "CREATE TABLE IF NOT EXISTS tags(mkey INTEGER NOT NULL, tag_key TEXT NOT NULL, tag TEXT NOT NULL, "
    "PRIMARY KEY(mkey, tag_key));"
    "CREATE INDEX IF NOT EXISTS tags_key ON tags(tag_key);"
    "CREATE TABLE IF NOT EXISTS claims(mkey INTEGER NOT NULL, ord INTEGER NOT NULL, claim_key TEXT NOT NULL, "
    "kind TEXT NOT NULL, text TEXT NOT NULL, state TEXT NOT NULL, passage_id TEXT, passage_seconds REAL, "
    "passage_text TEXT, passage_source TEXT, by_assistant INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(mkey, ord));"
    // A rebuild drops it with the rows and makes it again after its load.
    NOLT_INDEX_CLAIMS_KIND
    // The statement (its `ord`) behind each "claim" entry, by the entry's row id: statement
    // searches join it instead of reading each matching entry's whole row to learn its kind.
    "CREATE TABLE IF NOT EXISTS claim_entries(entry INTEGER PRIMARY KEY, ord INTEGER NOT NULL);"
    // The kind of every full-text entry, by its row id: ranked searches read it for the
    // entries they keep without reading their (possibly long) text.
    "CREATE TABLE IF NOT EXISTS entry_kinds(entry INTEGER PRIMARY KEY, kind TEXT NOT NULL);"
    "CREATE VIRTUAL TABLE IF NOT EXISTS " NOLT_INDEX_ENTRIES_DEFINITION
    // Which meetings' rows (and so entries) each commit changed, newest last, for connections
    // that keep facts of single entries between commits: the index's writer logs every meeting
    // it adds, rewrites or removes, and keeps the last 4,096 rows. Each row's random stamp tells
    // a reader that the row it read last is still the same row, so a log emptied, trimmed past
    // it or made anew is never taken for the old one. Not triggers: a statement that fires one
    // opens a savepoint, and the full-text table writes out its buffered terms at every
    // savepoint, one small segment per meeting.
    "CREATE TABLE IF NOT EXISTS entries_changes(seq INTEGER PRIMARY KEY AUTOINCREMENT, mkey INTEGER NOT NULL, "
    "stamp INTEGER NOT NULL);"
    // A file from when triggers filled the log loses them, so its writes cost what a new file's do.
    "DROP TRIGGER IF EXISTS entries_change_on_insert; DROP TRIGGER IF EXISTS entries_change_on_update;"
    "DROP TRIGGER IF EXISTS entries_change_on_delete; DROP TRIGGER IF EXISTS entries_changes_trimmed;"
    "INSERT OR IGNORE INTO meta(key, value) VALUES('schema', '3');";

// Clears every row for a rebuild, inside its transaction: the full-text table is dropped and
// made again, which is far cheaper than deleting its rows one by one.
// The change log starts again too, with a row of no meeting: every reader's last row is gone, so
// each drops what it kept. The statements' index by kind goes too and is made once after the
// load (rebuiltIndexes), from the sorted rows, instead of taking each row as it comes.
inline constexpr const char* clearContent =
    "DELETE FROM meetings; DELETE FROM tags; DELETE FROM claims; DELETE FROM claim_entries; DELETE FROM entry_kinds;"
    "DROP INDEX IF EXISTS claims_kind;"
    "DELETE FROM entries_changes; INSERT INTO entries_changes(mkey, stamp) VALUES (-1, random());"
    "DROP TABLE IF EXISTS entries;"
    "CREATE VIRTUAL TABLE " NOLT_INDEX_ENTRIES_DEFINITION;

inline constexpr const char* rebuiltIndexes = NOLT_INDEX_CLAIMS_KIND;

#undef NOLT_INDEX_ENTRIES_DEFINITION
#undef NOLT_INDEX_CLAIMS_KIND

// One meeting's row added, rewritten or removed, for the change log; and the log cut to its last
// 4,096 rows, once per transaction that logged.
inline constexpr const char* logChange = "INSERT INTO entries_changes(mkey, stamp) VALUES (?, random())";
inline constexpr const char* trimChanges =
    "DELETE FROM entries_changes WHERE seq <= (SELECT MAX(seq) FROM entries_changes) - 4096";

// A rebuild writes the whole full-text table in one transaction. Its connection's page cache
// is raised so that pages are written to the log once, at the commit, rather than spilled and
// read back; the engine gathers terms in memory up to 64 MiB before it writes a segment, and
// merges nothing while loading but everything into one segment at the end. Afterwards the
// cache and the engine's defaults come back for the small writes of incremental
// synchronisation. None of this changes what is stored or found.
inline constexpr const char* rebuildCacheSize = "PRAGMA cache_size=-262144";
inline constexpr const char* bulkLoadBegin =
    "INSERT INTO entries(entries, rank) VALUES('hashsize', 67108864);"
    "INSERT INTO entries(entries, rank) VALUES('automerge', 0);";
inline constexpr const char* bulkLoadEnd =
    "INSERT INTO entries(entries) VALUES('optimize');"
    "INSERT INTO entries(entries, rank) VALUES('hashsize', 1048576);"
    "INSERT INTO entries(entries, rank) VALUES('automerge', 4);";

}  // namespace nolt::IndexSchema
