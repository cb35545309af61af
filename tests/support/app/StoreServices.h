// What a meeting store stands on in tests and benchmarks: a ManualLoop (virtual time), a worker
// pool, the real file system (behind a FaultInjectingFileSystem unless asked for the plain
// one), the freedesktop Trash in a folder of the caller's, the FFmpeg audio opener and a
// diagnostic log whose mirrored lines can be read back. open() makes a store over a library
// folder and waits, in real time with virtual time standing, until it has loaded.
//
// Header-only; one thread (the test's), which owns the loop.
#pragma once

#include "app/store/MeetingStore.h"
#include "support/app/FixedTranscriptionEngines.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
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

struct StoreServices {
    enum class Files { faultInjecting, plain };

    explicit StoreServices(std::filesystem::path trashFolder, Files kind = Files::faultInjecting)
        : files(kind == Files::plain ? static_cast<FileSystem&>(posix) : faults),
          trash(files, trashFolder, ::getuid()) {}

    // The store over `root`, loaded, with what its opening handed its writer (a new device
    // identity) on disk, so that a test counts and faults only its own writes; nothing when it did
    // not load within `seconds`. The bound only catches a load that never ends: a thousand
    // meetings in the sanitized build on two busy cores took longer than half a minute.
    std::unique_ptr<MeetingStore> open(const std::filesystem::path& root, TranscriptionEngines engines = {},
                                       double seconds = 120) {
        auto store =
            std::make_unique<MeetingStore>(MeetingStore::Services{.loop = loop,
                                                                  .workers = workers,
                                                                  .files = files,
                                                                  .trash = trash,
                                                                  .audio = audio,
                                                                  .log = log,
                                                                  .engines = engineFacts.emplace_back(engines)},
                                           root);
        if (!loop.runUntil([&] { return !store->loading().get(); }, seconds)) return nullptr;
        store->finishWrites();
        return store;
    }

    ManualLoop loop;
    // What each store opened here is told of the machine's engines; kept for the stores' lives.
    std::deque<FixedTranscriptionEngines> engineFacts;
    PosixFileSystem posix;
    FaultInjectingFileSystem faults{posix};
    FileSystem& files;
    FreedesktopTrash trash;
    FFmpegAudioFileOpener audio{files};
    LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    // Last, so it is joined first: a job still running when the test ends (a file hash the
    // test did not wait for) uses the files, the opener and the log above.
    ThreadPool workers{1, "app.nolt.Nolt.store-test"};
};

}  // namespace nolt::test
