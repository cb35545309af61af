/*
 * Repairs one meeting in three passes that share a list of messages: capture recovery first, then
 * audio files in the folder that nothing claims, then a check that the available recordings exist
 * and hold data. The order matters, since the second pass must know which paths recovery handled,
 * and the third also looks at what the first two attached. A single message is enough to mark the
 * meeting failed and ask for a save.
 */
#include "core/capture/LaunchRecovery.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "core/capture/CaptureRecovery.h"
#include "core/files/SafePath.h"

namespace nolt::LaunchRecovery {

namespace {

using Source = AudioArtifact::Source;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// The last non-empty "-"-separated part of the name without its extension, as a number.
std::int64_t segmentNumber(const std::string& name) {
    std::string_view stem(name);
    stem = stem.substr(0, stem.rfind('.'));
    std::string_view last;
    // Empty parts are skipped from the end, so "system-2-.m4a" still yields 2. A stem without a
    // dash is taken whole, which ends the loop.
    while (!stem.empty()) {
        const std::size_t dash = stem.rfind('-');
        const std::string_view part = dash == std::string_view::npos ? stem : stem.substr(dash + 1);
        if (!part.empty()) {
            last = part;
            break;
        }
        stem = stem.substr(0, dash);
    }
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), number);
    // The whole part must be a number that fits: "system-3b.m4a", a name with no number and an
    // overflowing one all give 0.
    if (error != std::errc() || end != last.data() + last.size() || last.empty()) return 0;
    return number;
}

std::optional<Source> sourceOfName(const std::string& name) {
    if (name.starts_with("system-")) return Source::system;
    if (name.starts_with("microphone-")) return Source::microphone;
    return std::nullopt;
}

}  // namespace

Result recover(Meeting meeting, const std::filesystem::path& directory, const std::vector<std::string>& listed,
               const std::string& deviceID, Timestamp now, FileSystem& files, AudioFileOpener& audio,
               const OpenFolder* opened) {
    Result result{.meeting = std::move(meeting)};
    Meeting& repaired = result.meeting;
    std::vector<std::string> messages;

    const CaptureRecovery::Outcome outcome =
        CaptureRecovery::recover(repaired, directory, deviceID, now, files, audio, &listed);
    result.contentChanged = outcome.changed;
    // The state is read after recovery ran, and this general text is added only when recovery has
    // nothing more specific to say.
    if (outcome.messages.empty() &&
        (repaired.state == Meeting::State::recording || repaired.state == Meeting::State::processing)) {
        messages.emplace_back("The app closed before this meeting finished. Audio already saved here can be retried.");
    }
    messages.insert(messages.end(), outcome.messages.begin(), outcome.messages.end());

    // Paths recovery handled count as claimed even when no artifact came of them; otherwise the
    // loop below could attach such a file or report it a second time.
    std::set<std::string, std::less<>> claimed(outcome.handledPaths.begin(), outcome.handledPaths.end());
    for (const AudioArtifact& artifact : repaired.audio) claimed.insert(artifact.relativePath);
    for (const std::string& name : listed) {
        if (name.starts_with('.')) continue;
        if (lowerCase(std::filesystem::path(name).extension().string()) != ".m4a" || claimed.contains(name)) continue;
        const std::optional<Source> source = sourceOfName(name);
        if (!source) continue;
        const std::expected<FileStatus, FileError> status = files.status(directory / name);
        // A file whose status cannot be read is treated like an empty one: reported, but not
        // attached to the meeting.
        if (!status || status->size < 1) {
            messages.emplace_back("An interrupted recording is empty. Its file remains on disk for inspection.");
            continue;
        }
        AudioArtifact artifact;
        artifact.source = *source;
        artifact.relativePath = name;
        artifact.segment = segmentNumber(name);
        artifact.capturedByDeviceID = deviceID;
        repaired.audio.push_back(std::move(artifact));
        result.contentChanged = true;
        messages.emplace_back("Recovered an audio file from an interrupted recording. Review or retry transcription.");
    }

    std::int64_t missing = 0;
    for (const AudioArtifact& artifact : repaired.availableAudio()) {
        // Every meeting of a launch is looked at here: through the open folder, the kernel walks
        // the recording's own names only.
        const std::optional<std::filesystem::path> relative = SafePath::join({}, artifact.relativePath);
        // A stored path that SafePath refuses is never looked up on disk; it gets an error status
        // and so counts as missing.
        const std::expected<FileStatus, FileError> status =
            !relative ? std::unexpected(FileError::system(FileOperation::status, EINVAL, directory))
            : opened  ? files.statusIn(*opened, relative->string())
                      : files.status(directory / *relative);
        if (!status || status->size == 0) ++missing;
    }
    if (missing > 0) {
        messages.push_back(fmt::format(
            "{} saved recording{} missing or empty. Notes remain available; restore the audio before retrying "
            "transcription.",
            missing, missing == 1 ? " is" : "s are"));
    }

    // With no messages the meeting's state and error stay as recovery left them. Otherwise even a
    // meeting that had finished becomes failed, for example when one of its recordings is gone.
    if (messages.empty()) return result;
    repaired.state = Meeting::State::failed;
    std::string error;
    for (const std::string& message : messages) {
        if (!error.empty()) error += ' ';
        error += message;
    }
    repaired.error = std::move(error);
    result.needsSave = true;
    return result;
}

}  // namespace nolt::LaunchRecovery
