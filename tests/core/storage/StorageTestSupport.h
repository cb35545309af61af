// Helpers shared by the library storage tests: a scratch library opened for writing through a
// fault-injecting file system, meetings to store, and reading a folder's entries.
#pragma once

#include "core/base/ManualClock.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"
#include "core/storage/MeetingRepository.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace nolt::test {

// A library folder in a scratch directory, with a repository opened for writing over it.
struct ScratchLibrary {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files{disk};
    MeetingRepository repository{folder.path(), files};

    ScratchLibrary() {
        const std::expected<void, StorageError> opened = repository.openForWriting();
        EXPECT_TRUE(opened) << opened.error().message();
    }

    // Meeting files written behind the repository's back, as another device's sync would.
    MeetingFileWriter fixtures{folder.path()};

    std::filesystem::path meetingFolder(const UUID& id) const { return fixtures.meetingFolder(id); }
    std::filesystem::path meetingFile(const UUID& id) const { return fixtures.meetingFile(id); }
};

// Pins the locale that the file browser's order of names follows, for one test's duration.
class PinnedLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* saved = std::getenv("LC_ALL")) {
            saved_ = saved;
        }
        setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    void TearDown() override { saved_ ? setenv("LC_ALL", saved_->c_str(), 1) : unsetenv("LC_ALL"); }

private:
    std::optional<std::string> saved_;
};

// A meeting created at a fixed time, with a title and a deterministic identifier.
inline Meeting sampleMeeting(std::string title = "Weekly sync", double createdAt = 800'000'000) {
    Meeting meeting{Timestamp(createdAt)};
    meeting.title = std::move(title);
    return meeting;
}

// The meeting's document as the library writes it.
inline std::string documentOf(const Meeting& meeting) { return MeetingFileWriter::documentOf(meeting); }

// A FileSystem that passes every call on and runs a test's hook at eight moments, so that a
// test can change the disk where another program could, or see which thread touches it: just
// after a file or a folder was opened, before a folder is created, before a rename (one that
// must not replace, or any other), before a folder is flushed, before a lock is taken and
// before a name is looked at (its status, its link's or its resolved path, a folder's listing).
class HookedFileSystem : public FileSystem {
public:
    explicit HookedFileSystem(FileSystem& inner) : inner_(inner) {}

    std::function<void(const Path&)> afterOpenForReading;
    std::function<void(const Path&)> afterOpenFolder;
    std::function<void(const Path&)> beforeCreateFolder;
    std::function<void(const Path& from, const Path& to)> beforeRenameNoReplace;
    std::function<void(const Path& from, const Path& to)> beforeRename;
    std::function<void(const Path&)> beforeSyncFolder;
    std::function<void(const Path&)> beforeLockExclusively;
    std::function<void(const Path&)> beforeLook;

    std::expected<std::unique_ptr<ReadableFile>, FileError> openForReading(const Path& p, SymbolicLinks l) override {
        auto opened = inner_.openForReading(p, l);
        if (afterOpenForReading) {
            afterOpenForReading(p);
        }
        return opened;
    }
    std::expected<void, FileError> createFolder(const Path& p, mode_t m) override {
        if (beforeCreateFolder) {
            beforeCreateFolder(p);
        }
        return inner_.createFolder(p, m);
    }
    std::expected<void, FileError> renameNoReplace(const Path& from, const Path& to) override {
        if (beforeRenameNoReplace) {
            beforeRenameNoReplace(from, to);
        }
        return inner_.renameNoReplace(from, to);
    }

    std::expected<std::unique_ptr<WritableFile>, FileError> createExclusive(const Path& p, mode_t m) override {
        return inner_.createExclusive(p, m);
    }
    std::expected<std::unique_ptr<WritableFile>, FileError> openForAppending(const Path& p) override {
        return inner_.openForAppending(p);
    }
    std::expected<void, FileError> rename(const Path& f, const Path& t) override {
        if (beforeRename) {
            beforeRename(f, t);
        }
        return inner_.rename(f, t);
    }
    std::expected<void, FileError> link(const Path& e, const Path& n) override { return inner_.link(e, n); }
    std::expected<void, FileError> exchange(const Path& a, const Path& b) override { return inner_.exchange(a, b); }
    std::expected<void, FileError> createSymbolicLink(const Path& t, const Path& l) override {
        return inner_.createSymbolicLink(t, l);
    }
    std::expected<FileLock, FileError> lockExclusively(const Path& p) override {
        if (beforeLockExclusively) {
            beforeLockExclusively(p);
        }
        return inner_.lockExclusively(p);
    }
    std::expected<void, FileError> checkAccess(const Path& p, FileAccess a) override {
        return inner_.checkAccess(p, a);
    }
    std::expected<void, FileError> setPermissions(const Path& p, mode_t m) override {
        return inner_.setPermissions(p, m);
    }
    std::expected<void, FileError> removeFile(const Path& p) override { return inner_.removeFile(p); }
    std::expected<void, FileError> removeTree(const Path& p) override { return inner_.removeTree(p); }
    std::expected<bool, FileError> removeFileInside(const Path& folder, const Path& relative) override {
        return inner_.removeFileInside(folder, relative);
    }
    std::expected<void, FileError> truncateFile(const Path& p, std::uint64_t s) override {
        return inner_.truncateFile(p, s);
    }
    std::expected<void, FileError> syncFolder(const Path& p) override {
        if (beforeSyncFolder) {
            beforeSyncFolder(p);
        }
        return inner_.syncFolder(p);
    }
    std::expected<void, FileError> syncFile(const Path& p) override { return inner_.syncFile(p); }
    std::expected<void, FileError> syncFileSystem(const Path& p) override { return inner_.syncFileSystem(p); }
    std::expected<std::vector<std::string>, FileError> listFolder(const Path& p, HiddenEntries h) override {
        return looked(p, [&] { return inner_.listFolder(p, h); });
    }
    std::expected<FileStatus, FileError> status(const Path& p) override {
        return looked(p, [&] { return inner_.status(p); });
    }
    std::expected<FileStatus, FileError> linkStatus(const Path& p) override {
        return looked(p, [&] { return inner_.linkStatus(p); });
    }
    std::expected<Path, FileError> resolve(const Path& p) override {
        return looked(p, [&] { return inner_.resolve(p); });
    }
    std::expected<Path, FileError> readLink(const Path& p) override {
        return looked(p, [&] { return inner_.readLink(p); });
    }
    std::expected<void, FileError> setModified(const Path& p, double t) override { return inner_.setModified(p, t); }
    std::expected<std::uint64_t, FileError> availableSpace(const Path& p) override { return inner_.availableSpace(p); }
    std::expected<OpenFolder, FileError> openFolder(const Path& p) override {
        auto opened = inner_.openFolder(p);
        if (afterOpenFolder) {
            afterOpenFolder(p);
        }
        return opened;
    }
    std::expected<std::unique_ptr<ReadableFile>, FileError> openForReadingIn(const OpenFolder& f,
                                                                             const std::string& n) override {
        return inner_.openForReadingIn(f, n);
    }
    std::expected<std::unique_ptr<WritableFile>, FileError> createExclusiveIn(const OpenFolder& f, const std::string& n,
                                                                              mode_t m) override {
        return inner_.createExclusiveIn(f, n, m);
    }
    std::expected<void, FileError> renameIn(const OpenFolder& f, const std::string& a, const std::string& b) override {
        return inner_.renameIn(f, a, b);
    }
    std::expected<void, FileError> removeFileIn(const OpenFolder& f, const std::string& n) override {
        return inner_.removeFileIn(f, n);
    }
    std::expected<void, FileError> syncOpenFolder(const OpenFolder& f) override { return inner_.syncOpenFolder(f); }
    std::expected<std::vector<std::string>, FileError> listFolderIn(const OpenFolder& f, HiddenEntries h) override {
        return inner_.listFolderIn(f, h);
    }
    std::expected<FileStatus, FileError> statusIn(const OpenFolder& f, const std::string& r) override {
        return looked(f.path() / r, [&] { return inner_.statusIn(f, r); });
    }

private:
    template <class Call>
    auto looked(const Path& p, Call call) -> decltype(call()) {
        if (beforeLook) {
            beforeLook(p);
        }
        return call();
    }

    FileSystem& inner_;
};

// How many names a HookedFileSystem looked at from each thread (it takes the file system's
// beforeLook hook), so a test sees that a thread never waited on the disk.
class LooksByThread {
public:
    explicit LooksByThread(HookedFileSystem& files) {
        files.beforeLook = [this](const std::filesystem::path&) {
            std::lock_guard lock(mutex_);
            ++looks_[std::this_thread::get_id()];
        };
    }
    int on(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        const auto found = looks_.find(thread);
        return found == looks_.end() ? 0 : found->second;
    }
    int elsewhere(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        int count = 0;
        for (const auto& [looker, looks] : looks_) count += looker == thread ? 0 : looks;
        return count;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::thread::id, int> looks_;
};

// The names in `folder`, hidden ones included; empty when it does not exist.
inline std::set<std::string> entriesOf(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Every file below `folder` with its content, to show that nothing was changed.
inline std::map<std::string, std::string> snapshotOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        files[name] = entry.is_regular_file() && !entry.is_symlink() ? readFile(entry.path()) : "<not a file>";
    }
    return files;
}

}  // namespace nolt::test
