// A meeting store over a real library folder in a scratch folder, on the services of
// StoreServices (faults injectable, the Trash in the scratch folder, a log read back). Time is
// virtual: a ManualLoop moves its clock and timers.
#pragma once

#include "app/store/MeetingStore.h"
#include "support/app/StoreServices.h"
#include "support/AsyncTesting.h"
#include "support/HeldWorkers.h"
#include "support/MeetingFileWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace nolt::test {

class StoreFixture : public ::testing::Test {
protected:
    // Opens the store on `root` and waits (in real time, virtual time standing) for its load.
    void open(TranscriptionEngines engines = {}) {
        store.reset();
        store = services.open(root, engines);
        ASSERT_TRUE(store);
    }

    // Makes the store on `root` without waiting: its load runs on the workers meanwhile.
    void startOpening() {
        store = std::make_unique<MeetingStore>(MeetingStore::Services{.loop = loop,
                                                                      .workers = workers,
                                                                      .files = files,
                                                                      .trash = trash,
                                                                      .audio = audio,
                                                                      .log = log,
                                                                      .engines = noEngines},
                                               root);
    }

    // Opens the store while every worker is held, so that its load waits until the result is let go.
    [[nodiscard]] std::unique_ptr<HeldWorkers> startOpeningWithTheLoadHeld() {
        auto held = std::make_unique<HeldWorkers>(workers);
        startOpening();
        // The load's job goes to the workers at the loop's first turn.
        loop.runUntilIdle();
        return held;
    }

    // A library of its own whose settings name "Ada", list "Nolt" and "PipeWire" and write with
    // OpenAI's gpt-4.1.
    void putStoredSettings() {
        std::filesystem::remove_all(root);
        // Each file also holds a member of a newer Nolt, which stays in its own file.
        put(root / "settings.json",
            R"js({"schemaVersion":2,"yourName":"Ada","vocabulary":["Nolt","PipeWire"],"newerLibraryKey":1})js");
        put(root / "local" / "device-settings.json",
            R"js({"schemaVersion":2,"writing":{"provider":"OpenAI","model":"gpt-4.1"},"newerDeviceKey":2})js");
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
    StoreServices services{scratch / "Trash"};
    ManualLoop& loop = services.loop;
    PosixFileSystem& posix = services.posix;
    FaultInjectingFileSystem& files = services.faults;
    FreedesktopTrash& trash = services.trash;
    FFmpegAudioFileOpener& audio = services.audio;
    ThreadPool& workers = services.workers;
    DiagnosticLog& log = services.log;
    LineMirror& mirror = services.mirror;
    // For a store a test makes itself: no speech model, no system analyzer.
    const FixedTranscriptionEngines noEngines;
    std::unique_ptr<MeetingStore> store;
};

}  // namespace nolt::test
