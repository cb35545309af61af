// A meeting folder for the recovery tests: journal lines written as a run would have written
// them, capture files on disk (their audio served by SampleAudioFiles), and the meeting.
#pragma once

#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "SampleAudioFiles.h"
#include "core/capture/CaptureJournal.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/Meeting.h"
#include "support/TestSupport.h"

namespace nolt::test {

// Default session of the journal lines. Tests also build capture file names from it, so a file and
// the run that wrote it carry the same id.
inline const std::string kSession = "9A3C1D7E-0000-4000-8000-000000000001";
inline const Timestamp kRunStart = Timestamp::fromUnixSeconds(1'700'000'000);

// Holds the two sides that recovery looks at: real files on disk and decodable audio in memory.
// Both are keyed by the same full path, and file() and removeFile() change them together.
class RecoveryFixture {
public:
    RecoveryFixture() { std::filesystem::create_directories(folder()); }

    const std::filesystem::path& folder() const { return folder_.path(); }

    CaptureJournalEntry line(CaptureJournalEntry::Kind kind, double t, const std::string& session = kSession) const {
        // The wall clock moves exactly with t, so an entry at second 2 is stamped two seconds
        // after kRunStart.
        return CaptureJournalEntry{.kind = kind, .session = session, .t = t, .wallClock = kRunStart + t};
    }
    CaptureJournalEntry start(const std::string& session = kSession) const {
        CaptureJournalEntry entry = line(CaptureJournalEntry::Kind::sessionStart, 0, session);
        entry.deviceID = "recording-device";
        return entry;
    }
    // The segment is stored whole, and its path and start are repeated in the entry's own fields.
    // Uptime runs from an arbitrary 1000: a segment starting at second 2 has uptime 1002 and is
    // recorded at kRunStart + 2.
    CaptureJournalEntry open(const CaptureTimeline::Segment& segment, std::int64_t position,
                             const std::string& session = kSession) const {
        CaptureJournalEntry entry = line(CaptureJournalEntry::Kind::segmentOpen, segment.startSeconds, session);
        entry.position = position;
        entry.segment = segment;
        entry.path = segment.relativePath;
        entry.recordedAt = kRunStart + segment.startSeconds;
        entry.hostUptimeSeconds = 1000 + segment.startSeconds;
        return entry;
    }
    // Takes the segment by value, so marking it saved leaves the caller's copy, often the one
    // given to open(), as it was. The entry's time is the segment's end.
    CaptureJournalEntry close(CaptureTimeline::Segment segment, std::int64_t position) const {
        segment.saved = true;
        CaptureJournalEntry entry = line(CaptureJournalEntry::Kind::segmentClose, segment.endSeconds);
        entry.position = position;
        entry.path = segment.relativePath;
        entry.saved = true;
        entry.segment = segment;
        return entry;
    }

    void journal(const std::vector<CaptureJournalEntry>& entries) {
        std::string text;
        // The dereference requires that every entry can be encoded. Nothing is put between the
        // encoded entries here.
        for (const CaptureJournalEntry& entry : entries) text += *entry.line();
        writeFile(CaptureJournal::url(folder()), text);
    }

    // A capture file of `seconds` of audio at 48 kHz and `level`, on disk and decodable.
    void file(const std::string& name, double seconds, float level = 0.1f) {
        // The bytes on disk only show whether the file is empty; the samples come from the audio
        // member. Two seconds give 96000 samples, zero seconds give an empty file and no samples.
        writeFile(folder() / name, seconds > 0 ? "audio" : "");
        audio.add(folder() / name,
                  SampleFile::mono(std::vector<float>(static_cast<std::size_t>(seconds * 48000), level)));
    }

    // The file gone from disk, as a discarded recording's is.
    void removeFile(const std::string& name) {
        std::filesystem::remove(folder() / name);
        // Forgotten on both sides, since the sample opener would otherwise still open a path that
        // is gone from disk.
        audio.remove(folder() / name);
    }

    Meeting meeting(Meeting::State state) const {
        Meeting made(Timestamp(0));
        made.state = state;
        return made;
    }

    PosixFileSystem files;
    SampleAudioFiles audio;

private:
    TemporaryDirectory folder_;
};

}  // namespace nolt::test
