// A capture on a ManualLoop with fake sources and recording writers, a test log and a fresh
// meeting folder; helpers feed buffers on virtual time and read the log and the journal back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeCapture.h"
#include "core/async/ManualLoop.h"
#include "core/diagnostics/CapturingMirror.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt::test {

class CaptureFixture : public ::testing::Test {
protected:
    using Source = AudioArtifact::Source;

    std::shared_ptr<AudioCapture> make(CapturePlan plan) {
        writers.queue = &loop;
        return AudioCapture::make({.directory = folder.path() / "meeting",
                                   .meetingID = meetingID,
                                   .deviceID = std::string("DEVICE"),
                                   .appVersion = std::string("1.0"),
                                   .plan = plan,
                                   .sources = sources.factory(),
                                   .writers = writers.factory()},
                                  {.queue = loop, .clock = loop.clock(), .files = files, .log = log});
    }

    // `seconds` of audio of `track` from source `kind` in 0.1 s buffers, every sample `value`,
    // presentation times from `pts`; the clock moves along with the audio.
    void feed(const std::string& kind, const Source& track, double pts, double seconds, float value = 0.1f,
              double bufferSeconds = 0.1) {
        for (double done = 0; done < seconds - 1e-9; done += bufferSeconds) {
            loop.advance(bufferSeconds);
            sources.made.at(kind)->deliver(track, pts + done, static_cast<std::int64_t>(bufferSeconds * 48000), value);
            loop.runUntilIdle();
        }
    }

    // The log's lines of the capture engine's events.
    std::vector<std::string> events() {
        log.flush();
        std::vector<std::string> lines;
        for (const auto& message : mirror.messages()) lines.push_back(message.line);
        return lines;
    }
    // Those named `name`, leaving out the first `from` lines of the log.
    std::vector<std::string> eventsNamed(const std::string& name, std::size_t from = 0) {
        std::vector<std::string> found;
        const std::vector<std::string> all = events();
        for (std::size_t i = from; i < all.size(); ++i)
            if (const std::string& line = all[i]; line.find("\"event\":\"" + name + "\"") != std::string::npos)
                found.push_back(line);
        return found;
    }

    std::vector<CaptureJournalEntry> journal() {
        return CaptureJournal::read(files, CaptureJournal::url(folder.path() / "meeting"));
    }
    static std::vector<CaptureJournalEntry> ofKind(const std::vector<CaptureJournalEntry>& entries,
                                                   CaptureJournalEntry::Kind kind) {
        std::vector<CaptureJournalEntry> found;
        std::ranges::copy_if(entries, std::back_inserter(found), [&](const auto& e) { return e.kind == kind; });
        return found;
    }
    std::vector<std::string> segmentFiles() {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder.path() / "meeting"))
            if (item.path().extension() == ".m4a") names.push_back(item.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    ManualLoop loop;
    TemporaryDirectory folder;
    PosixFileSystem files;
    CapturingMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    FakeSources sources;
    RecordingWriters writers;
    UUID meetingID = UUID::random();
};

}  // namespace nolt::test
