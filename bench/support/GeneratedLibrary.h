// A library folder of `count` generated meetings, written with the tests' meeting writer as the
// app leaves its own: the seeded generator's meetings (notes, tags, `passages` transcript
// passages each, forty unless told), an hour apart, with titles of some variety, each with its two recordings on disk
// (hard links to one real recording, copied first beside the library so the links stay on one file system) and
// fingerprinted as the app fingerprints its recordings, so a start neither hashes every track again nor saves each
// meeting, and made private as the app's first opening of a library makes it (LibraryPrivateModes.h), so a start does
// not walk the whole library as it does once for one an older version left. Most are transcribed and ready to review;
// every 23rd still has audio to process and every 17th failed. Used by the window benchmark and by the end-to-end run
// of the whole app on a large library.
//
// Header-only; one thread. Failures throw.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/capture/AudioFingerprint.h"
#include "app/store/LibraryPrivateModes.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/MeetingRepository.h"
#include "support/MeetingFileWriter.h"
#include "MeetingGenerator.h"

namespace nolt::bench {

// `adjust`, when given, sees each meeting (with its index) before it is written.
inline void writeGeneratedLibrary(const std::filesystem::path& root, const std::filesystem::path& recording, int count,
                                  const std::function<void(Meeting&, int)>& adjust = {}, std::size_t passages = 40) {
    static const char* const titles[] = {"Weekly planning",
                                         "Design review",
                                         "Customer call with Acme",
                                         "Budget sync",
                                         "Hiring loop debrief",
                                         "Launch retrospective",
                                         "One-on-one",
                                         "Roadmap walkthrough",
                                         "Support escalation",
                                         "Quarterly business review"};
    static const char* const words[] = {"budget", "launch",  "roadmap",  "hiring",
                                        "design", "pricing", "contract", "onboarding"};
    std::filesystem::create_directories(root);
    const std::filesystem::path shared = root.parent_path() / (root.filename().string() + "-recording.m4a");
    std::filesystem::copy_file(recording, shared, std::filesystem::copy_options::overwrite_existing);
    test::MeetingFileWriter writer(root);
    MeetingGenerator generator(29);
    PosixFileSystem files;
    const std::expected<AudioFingerprint, FileError> fingerprint = AudioFingerprint::content(shared, files);
    if (!fingerprint) throw std::runtime_error("generated library: the shared recording cannot be read");
    for (int index = 0; index < count; ++index) {
        Meeting meeting = generator.meeting(static_cast<std::size_t>(index), passages);
        meeting.title = std::string(titles[index % 10]) + " " + std::to_string(index + 1);
        meeting.state = index % 17 == 3 ? Meeting::State::failed : Meeting::State::ready;
        meeting.setTags({words[index % 8], words[(index / 8) % 8]});
        for (AudioArtifact& track : meeting.audio) {
            track.byteCount = fingerprint->byteCount;
            track.sha256 = fingerprint->sha256;
            if (index % 23 != 5) meeting.transcribedArtifactIDs.push_back(track.id);
        }
        if (adjust) adjust(meeting, index);
        writer.write(meeting);
        for (const AudioArtifact& track : meeting.audio) {
            const std::filesystem::path file = writer.meetingFolder(meeting.id) / track.relativePath;
            std::filesystem::create_directories(file.parent_path());
            std::filesystem::create_hard_link(shared, file);
        }
    }
    MeetingRepository repository(root, files);
    if (!repository.openForWriting()) throw std::runtime_error("generated library: the library cannot be opened");
    LibraryPrivateModes::tightenOnce(files, repository);
}

}  // namespace nolt::bench
