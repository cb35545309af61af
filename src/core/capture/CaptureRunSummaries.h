// How the capture layer makes the summary of a finished or recovered run and reads it back to
// the person: the summary from the run's last health snapshot and its saved files, the check of
// its timeline against the files, and the concerns that ask for a review. Free functions; any
// thread, each call on its own values.
#pragma once

#include "core/base/Timestamp.h"
#include "core/capture/AudioFileOpener.h"
#include "core/capture/CaptureHealth.h"
#include "core/model/AudioArtifact.h"
#include "core/model/CaptureRunSummary.h"
#include "core/model/CaptureTimeline.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nolt::CaptureRunSummaries {

// Copies the snapshot, counts the artifacts per source, looks at no file.
CaptureRunSummary summary(const CaptureHealth& health, const std::vector<AudioArtifact>& artifacts, Timestamp endedAt);
// As above; with a folder, quiet or unmeasured peaks are measured again from the saved files
// and the timeline's saved segments are checked against them (verified). Decodes files on the
// caller's thread.
CaptureRunSummary summary(const CaptureHealth& health, const std::vector<AudioArtifact>& artifacts,
                          const std::optional<std::filesystem::path>& directory, Timestamp endedAt,
                          AudioFileOpener& audio);
// The timeline with every saved segment checked: a file that opens with a sample rate gives the
// segment's savedSeconds; a missing or unreadable file, or a path that would leave the folder,
// marks it not saved.
CaptureTimeline verified(const CaptureTimeline& timeline, const std::filesystem::path& directory,
                         AudioFileOpener& audio);

// User texts for the run's problems, in a fixed order.
std::vector<std::string> concerns(const CaptureRunSummary& run);
bool needsReview(const CaptureRunSummary& run);
// What records system audio with the run's engine, as the sound settings show it.
std::string systemAudioSourceName(const CaptureRunSummary& run);

}  // namespace nolt::CaptureRunSummaries
