// Why an import of a recording file failed, as one complete sentence for the person that names
// the file by its last path component: the probe, the decode check, the conversion and the
// hash raise `unreadable` and `noAudio`; the audio importer raises the rest. A plain value.
#pragma once

#include <string>

namespace nolt {

struct ImportError {
    enum class Kind { unreadable, unreadableWave, noAudio, meetingMissing, meetingRecording };

    Kind kind = Kind::unreadable;
    // The file name with its extension; empty for the meeting cases.
    std::string name;
    // For unreadableWave: the phrase describing the WAVE format ("a WAV file in 24-bit PCM, ...").
    std::string detail;

    static ImportError unreadable(std::string name) { return {Kind::unreadable, std::move(name), {}}; }
    static ImportError unreadableWave(std::string name, std::string detail) {
        return {Kind::unreadableWave, std::move(name), std::move(detail)};
    }
    static ImportError noAudio(std::string name) { return {Kind::noAudio, std::move(name), {}}; }
    static ImportError meetingMissing() { return {Kind::meetingMissing, {}, {}}; }
    static ImportError meetingRecording() { return {Kind::meetingRecording, {}, {}}; }

    std::string message() const;

    bool operator==(const ImportError&) const = default;
};

}  // namespace nolt
