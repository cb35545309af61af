// Feeds arbitrary bytes as a meeting folder's capture journal, the file the app reads back at
// launch to rebuild and recover recording runs; the folder may come from another machine or be
// torn by a crash. Every reader of it runs: all entries, the last entry from the tail, the
// runs, each run's replay and its timeline, and the recovery of a meeting from the folder.
// An entry that was read must write a line that reads back as the same entry, and both
// readers must agree on the last entry.
#include "core/capture/CaptureJournal.h"
#include "core/capture/CaptureRecovery.h"
#include "core/files/PosixFileSystem.h"
#include "FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Recordings are not what is tried here: every open fails, as a missing file does.
struct NoAudio final : nolt::AudioFileOpener {
    std::expected<std::unique_ptr<nolt::AudioFileReader>, nolt::AudioFileError> open(
        const std::filesystem::path&) override {
        return std::unexpected(nolt::AudioFileError{.step = nolt::AudioFileError::Step::open, .detail = "absent"});
    }
};

void checkRoundTrip(const nolt::CaptureJournalEntry& entry) {
    const std::expected<std::string, nolt::JSONError> line = entry.line();
    if (!line) {
        return;  // a number JSON cannot hold: the journal counts a failed write
    }
    const std::optional<nolt::CaptureJournalEntry> again = nolt::CaptureJournalEntry::fromLine(*line);
    if (!again || !(*again == entry)) {
        std::abort();  // the journal wrote a line that reads as another entry
    }
}

void walk(const nolt::CaptureTimeline& timeline) {
    (void)timeline.pausedRanges();
    (void)timeline.pausedSeconds();
    (void)timeline.endedWhilePaused();
    for (const nolt::CaptureTimeline::Segment& segment : timeline.segments) {
        (void)timeline.coveredRanges(segment.source);
        (void)timeline.recordedSeconds(segment.source);
        (void)timeline.missingRanges(segment.source);
        (void)timeline.eventsFor(segment.source);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const nolt::fuzz::ScratchFolder scratch;
    static nolt::PosixFileSystem files;
    const std::filesystem::path journal = nolt::CaptureJournal::url(scratch.path());
    {
        std::ofstream out(journal, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const std::vector<nolt::CaptureJournalEntry> entries = nolt::CaptureJournal::read(files, journal);
    for (const nolt::CaptureJournalEntry& entry : entries) {
        checkRoundTrip(entry);
    }
    // A journal shorter than the tail that lastEntry reads ends in the entry that read gives last.
    const std::optional<nolt::CaptureJournalEntry> last = nolt::CaptureJournal::lastEntry(files, journal);
    if (std::int64_t(size) <= nolt::CaptureJournal::tailBytes &&
        last != (entries.empty() ? std::nullopt : std::optional(entries.back()))) {
        std::abort();
    }
    for (const std::string& session : nolt::CaptureJournal::sessions(entries)) {
        if (const std::optional<nolt::CaptureJournal::Replay> replay = nolt::CaptureJournal::replay(entries, session)) {
            walk(replay->timeline);
        }
    }

    nolt::Meeting meeting(nolt::Timestamp(800'000'000));
    NoAudio audio;
    const nolt::CaptureRecovery::Outcome outcome = nolt::CaptureRecovery::recover(
        meeting, scratch.path(), "FUZZ-DEVICE", nolt::Timestamp(800'000'100), files, audio);
    (void)outcome;
    return 0;
}
