// Whether an index file needs its full structural check when it is opened. Reading the whole
// file costs seconds on a large library, and SQLite already reports damaged pages on the reads
// that meet them (which repairs the file), so the check runs only where damage may hide unread:
// after a session that did not end cleanly, or when nobody can say how it ended.
//
// Every open index holds a session on the file: an flock(2) on "<index file>-session", whose
// text says "clean" only while no session is open. The first session to open (the exclusive
// lock is free) reads it, marks the file in use, durably, and keeps the exclusive lock until it
// has checked the file, so that later sessions wait for the check and then share the lock. The
// last to close writes "clean" back. A crash leaves the mark in use, and the next first session
// checks. Lock conversions are not atomic; every race resolves to one check more, never less.
//
// Move-only; one thread at a time. Closing the descriptor (also by a crash) ends the session.
#pragma once

#include "core/process/FileDescriptor.h"

#include <filesystem>
#include <optional>

namespace nolt {

class IndexSession {
public:
    // Opens a session on the index file `database`. None when the session file cannot be used;
    // the caller then checks the file every time.
    static std::optional<IndexSession> open(const std::filesystem::path& database);

    // Whether the file must be checked before it is used.
    bool needsCheck() const { return needsCheck_; }
    // Called once the file is checked, found sound or emptied: lets the waiting sessions in.
    void checked();
    // Ends the session; the last one leaves the file marked clean.
    ~IndexSession();

    IndexSession(IndexSession&&) noexcept = default;
    IndexSession& operator=(IndexSession&&) noexcept = default;

private:
    IndexSession(FileDescriptor descriptor, bool needsCheck, bool exclusive)
        : descriptor_(std::move(descriptor)), needsCheck_(needsCheck), exclusive_(exclusive) {}

    FileDescriptor descriptor_;
    bool needsCheck_ = true;
    bool exclusive_ = false;
};

}  // namespace nolt
