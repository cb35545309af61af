#include "core/index/IndexSession.h"

#include "core/files/FileModes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace nolt {

namespace {

constexpr std::string_view kClean = "clean";
constexpr std::string_view kInUse = "in use";

bool lock(int descriptor, int operation) {
    int done = -1;
    do {
        done = ::flock(descriptor, operation);
    } while (done != 0 && errno == EINTR);
    return done == 0;
}

bool markedClean(int descriptor) {
    std::array<char, 16> buffer{};
    ssize_t read = -1;
    do {
        read = ::pread(descriptor, buffer.data(), buffer.size(), 0);
    } while (read < 0 && errno == EINTR);
    return read >= 0 && std::string_view(buffer.data(), static_cast<std::size_t>(read)) == kClean;
}

// Replaces the mark; `durably` waits until it is on the disk.
bool mark(int descriptor, std::string_view text, bool durably) {
    if (::ftruncate(descriptor, 0) != 0) {
        return false;
    }
    ssize_t written = -1;
    do {
        written = ::pwrite(descriptor, text.data(), text.size(), 0);
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(text.size())) {
        return false;
    }
    return !durably || ::fdatasync(descriptor) == 0;
}

}  // namespace

std::optional<IndexSession> IndexSession::open(const std::filesystem::path& database) {
    const std::filesystem::path path = database.string() + "-session";
    int opened = -1;
    do {
        opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, FileModes::privateFile);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        return std::nullopt;
    }
    FileDescriptor descriptor(opened);
    const bool first = lock(descriptor.get(), LOCK_EX | LOCK_NB);
    if (!first && !lock(descriptor.get(), LOCK_SH)) {
        return std::nullopt;
    }
    // Under the shared lock a clean mark means the last session closed meanwhile: nothing to
    // check, but the file is in use again.
    const bool clean = markedClean(descriptor.get());
    if ((first || clean) && !mark(descriptor.get(), kInUse, true)) {
        return std::nullopt;
    }
    return IndexSession(std::move(descriptor), first && !clean, first);
}

void IndexSession::checked() {
    needsCheck_ = false;
    if (exclusive_ && descriptor_.isOpen()) {
        lock(descriptor_.get(), LOCK_SH);
        exclusive_ = false;
    }
}

IndexSession::~IndexSession() {
    if (!descriptor_.isOpen()) {
        return;
    }
    // Only a session that is the last one, and whose file was checked or known clean, may say so.
    if (!needsCheck_ && lock(descriptor_.get(), LOCK_EX | LOCK_NB)) {
        mark(descriptor_.get(), kClean, false);
    }
}

}  // namespace nolt
