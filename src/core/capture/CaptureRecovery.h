// Capture recovery: brings a meeting record in line with the recording runs that its
// folder's capture journal describes. A run that stopped cleanly but whose saved files are
// missing from the meeting gets them listed, and a run summary from the journal when the meeting
// has none (the app ended between the stop and the save that records it) and some of its files
// remain; a run that ended without a "sessionStop" line
// (the app quit unexpectedly) has its open segment files decoded to learn how much survived,
// receives an interruption record and a run summary, and the person is told what was
// recovered. Runs already summarised are left alone, so recovery stays quiet on repeat.
//
// Recovery reads the folder, the journal and the audio files and never writes, moves or
// deletes a file; it changes only the meeting it is given. Paths read from the journal are
// used only when they stay inside the meeting folder; session identifiers that are UUIDs
// compare as UUIDs, whatever their letter case. A caseless namespace without state; every
// function runs synchronously on the caller's thread.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileSystem.h"
#include "core/model/AudioArtifact.h"
#include "core/model/Meeting.h"

namespace nolt::CaptureRecovery {

struct Outcome {
    // User-facing sentences, in the order produced.
    std::vector<std::string> messages;
    // Names in the meeting folder that belong to runs the journal or the run summaries account for.
    std::set<std::string, std::less<>> handledPaths;
    bool changed = false;

    bool operator==(const Outcome&) const = default;
};

// Recovers every run of the journal in `directory` (the meeting's folder) into `meeting`.
// `deviceID` is this installation's identifier, `now` the time recorded as the recovery's.
// `listed`, when given, is the folder's listing, hidden names included, just taken by the
// caller, which is used instead of listing it again.
Outcome recover(Meeting& meeting, const std::filesystem::path& directory, const std::string& deviceID, Timestamp now,
                FileSystem& files, AudioFileOpener& audio, const std::vector<std::string>* listed = nullptr);

// Appends each artifact to the meeting's audio unless one with the same relativePath is
// already there or was appended earlier in this call; nothing else changes.
void registerArtifacts(const std::vector<AudioArtifact>& artifacts, Meeting& meeting);

// The session identifier a capture file name carries ("system-ABC-DEF-012.m4a" gives
// "ABC-DEF"): the name must end in ".m4a" and hold at least three "-"-separated parts, the
// last a decimal number; the parts between the first and the last are the identifier.
std::optional<std::string> sessionID(std::string_view filename);

// What decoding a saved recording found.
struct Decoded {
    // Decoded frames divided by the sample rate.
    double seconds = 0;
    // The loudest 4096-frame block level of the first channel; nothing when no block yielded one.
    std::optional<double> peak;

    bool operator==(const Decoded&) const = default;
};

// Decodes the whole file in 4096-frame blocks and counts the frames delivered. A read that
// fails part-way ends decoding; what was read before it stands (a crash's torn tail only
// shortens the result). Nothing when the file cannot be opened, declares no sample rate or
// channel, or yields no frame at all.
std::optional<Decoded> decode(AudioFileOpener& files, const std::filesystem::path& path);

// decode()'s seconds alone.
std::optional<double> decodableSeconds(AudioFileOpener& files, const std::filesystem::path& path);

}  // namespace nolt::CaptureRecovery
