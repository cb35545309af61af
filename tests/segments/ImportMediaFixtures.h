// Recording files of the kinds people import, made once per build tree from espeak-ng speech
// with ffmpeg (and kept there, as AudioFixtures does): plain and broadcast WAVE, FLAC, MP3,
// M4A, an MP4 video with sound and one without, and helpers that add RIFF chunks (iXML, cue
// points) to a WAVE copy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nolt::test {

enum class MediaKind {
    wave,           // 16-bit PCM, 22,050 Hz mono
    broadcastWave,  // the same with a "bext" chunk dated 2024-03-04 08:30:15 and an "iXML" chunk
    flac,
    mp3,
    m4a,             // AAC in M4A, titled "  Board sync " and created 2024-03-04T08:30:00Z
    videoWithSound,  // MPEG-4 video with AAC sound
    videoOnly,       // MPEG-4 video without sound
};

// The cached file of `kind`; its extension names its format.
std::filesystem::path mediaFile(MediaKind kind);

// Copies `kind` to `path`.
void copyMedia(MediaKind kind, const std::filesystem::path& path);

// Appends a RIFF chunk to the WAVE file at `path` and fixes the RIFF size.
void appendWaveChunk(const std::filesystem::path& path, const std::string& id, const std::string& body);
// Appends a "cue " chunk with one cue point per sample offset.
void appendWaveCues(const std::filesystem::path& path, const std::vector<std::uint32_t>& sampleOffsets);

}  // namespace nolt::test
