// A meeting store over a real library folder in a scratch folder: the real file system behind a
// FaultInjectingFileSystem (to break chosen writes), the freedesktop Trash in the scratch
// folder, the FFmpeg audio opener, a worker pool, and a diagnostic log whose lines the test
// reads back. Time is virtual: a ManualLoop moves its clock and timers.
#pragma once

#include "app/store/MeetingStore.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/AsyncTesting.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nolt::test {

// Keeps every line the log mirrors.
class LineMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view line) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class StoreFixture : public ::testing::Test {
protected:
    // Opens the store on `root` and waits (in real time, virtual time standing) for its load.
    MeetingStore& open(TranscriptionEngines engines = {}) {
        store.reset();
        store = std::make_unique<MeetingStore>(
            MeetingStore::Services{.loop = loop,
                                   .workers = workers,
                                   .files = files,
                                   .trash = trash,
                                   .audio = audio,
                                   .log = log,
                                   .engines = [engines] { return engines; }},
            root);
        waitForLoad();
        return *store;
    }

    void waitForLoad() {
        ASSERT_TRUE(loop.runUntil([&] { return !store->loading().get(); }, 30));
    }

    // Runs a task of the store to its end.
    void finish(Task<void> task) {
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(markDone(std::move(task), done));
        ASSERT_TRUE(loop.runUntil([&] { return done; }, 30));
    }

    // The log lines of `event`, once everything logged so far is out.
    std::vector<std::string> events(std::string_view event) {
        log.flush();
        std::vector<std::string> found;
        const std::string marker = "\"event\":\"" + std::string(event) + "\"";
        for (const std::string& line : mirror.lines()) {
            if (line.find(marker) != std::string::npos) found.push_back(line);
        }
        return found;
    }

    std::filesystem::path meetingFile(const UUID& id) const { return writer.meetingFile(id); }
    std::filesystem::path stateFile(const UUID& id) const {
        return root / "local" / "meeting-state" / (id.text() + ".json");
    }
    // Writes `bytes` to `file`, making its folders.
    static void put(const std::filesystem::path& file, std::string_view bytes) {
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, bytes);
    }

    // How many files the store has replaced so far: every document write ends in a rename.
    int replacements() const { return files.calls(FileOperation::rename); }

    // A meeting made at `created` (seconds after the clock's start).
    Meeting meetingAt(double created, std::string title = "Planning") {
        Meeting meeting(Timestamp(loop.clock().now().secondsSinceReferenceDate() + created));
        meeting.title = std::move(title);
        return meeting;
    }

    TemporaryDirectory scratch;
    std::filesystem::path root = scratch / "library";
    MeetingFileWriter writer{root};
    ManualLoop loop;
    ThreadPool workers{1, "app.nolt.Nolt.store-test"};
    PosixFileSystem posix;
    FaultInjectingFileSystem files{posix};
    FreedesktopTrash trash{files, scratch / "Trash", ::getuid()};
    FFmpegAudioFileOpener audio{files};
    LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    std::unique_ptr<MeetingStore> store;
};

}  // namespace nolt::test
