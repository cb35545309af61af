/*
 * Builds each sample recording on first request by running the ffmpeg program on the speech WAVE,
 * then hands out the kept file on later requests. A recording is made under a temporary name and
 * renamed into place, so its final name appears only once it is complete. The WAVE helpers read
 * the whole file into memory, append a chunk, correct the RIFF size and write everything back.
 */
#include "ImportMediaFixtures.h"

#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "core/base/UUID.h"
#include "support/TestSupport.h"

namespace nolt::test {

namespace {

std::filesystem::path folder() {
    std::filesystem::path made = buildDirectory() / "fixtures" / "import";
    std::filesystem::create_directories(made);
    return made;
}

// Puts the least significant byte first whatever the host's byte order, as RIFF requires: 258
// (0x0102) becomes 02 01 00 00.
std::string littleEndian(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int index = 0; index < 4; ++index)
        bytes[static_cast<std::size_t>(index)] = static_cast<char>(value >> (8 * index));
    return bytes;
}

void ffmpeg(std::vector<std::string> arguments, const std::filesystem::path& output) {
    std::vector<std::string> all = {"-hide_banner", "-loglevel", "error", "-y"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.push_back(output.string());
    runProgram("ffmpeg", all);
}

void make(MediaKind kind, const std::filesystem::path& path) {
    const std::string speech = speechWave().string();
    switch (kind) {
        case MediaKind::wave: std::filesystem::copy_file(speech, path); return;
        case MediaKind::broadcastWave:
            ffmpeg({"-i", speech, "-c:a", "pcm_s16le", "-write_bext", "1", "-metadata", "origination_date=2024-03-04",
                    "-metadata", "origination_time=08:30:15", "-f", "wav"},
                   path);
            appendWaveChunk(path, "iXML",
                            "<?xml version=\"1.0\"?><BWFXML><PROJECT>Board</PROJECT><NOTE>Quarterly review</NOTE>"
                            "</BWFXML>");
            return;
        case MediaKind::flac: ffmpeg({"-i", speech, "-c:a", "flac", "-f", "flac"}, path); return;
        case MediaKind::mp3: ffmpeg({"-i", speech, "-c:a", "libmp3lame", "-b:a", "64k", "-f", "mp3"}, path); return;
        case MediaKind::m4a:
            // The spaces around the title are deliberate: a probe test expects them back
            // unchanged. "ipod" is FFmpeg's name for its M4A muxer.
            ffmpeg({"-i", speech, "-c:a", "aac", "-b:a", "64k", "-metadata", "title=  Board sync ", "-metadata",
                    "creation_time=2024-03-04T08:30:00Z", "-f", "ipod"},
                   path);
            return;
        case MediaKind::videoWithSound:
            // The picture lasts 3 s and -shortest ends the file with the shorter input, so longer
            // speech is cut to about 3 s.
            ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=64x64:r=10:d=3", "-i", speech, "-shortest", "-c:v", "mpeg4",
                    "-c:a", "aac", "-f", "mp4"},
                   path);
            return;
        case MediaKind::videoOnly:
            ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=64x64:r=10:d=2", "-c:v", "mpeg4", "-an", "-f", "mp4"}, path);
            return;
    }
}

const char* fileName(MediaKind kind) {
    switch (kind) {
        case MediaKind::wave: return "speech.wav";
        case MediaKind::broadcastWave: return "speech-bwf.wav";
        case MediaKind::flac: return "speech.flac";
        case MediaKind::mp3: return "speech.mp3";
        case MediaKind::m4a: return "speech.m4a";
        case MediaKind::videoWithSound: return "speech.mp4";
        case MediaKind::videoOnly: return "silent-video.mp4";
    }
    return "";
}

}  // namespace

std::filesystem::path mediaFile(MediaKind kind) {
    const std::filesystem::path path = folder() / fileName(kind);
    // An existing file is returned as it is, so a changed recipe in make() takes effect only after
    // the old file is deleted or the name changes.
    if (std::filesystem::exists(path)) return path;
    // The random part keeps test processes running side by side off each other's unfinished file.
    // Staying in the same folder lets the rename replace the name in one step.
    const std::filesystem::path temporary = folder() / (".tmp-" + UUID::random().text() + path.extension().string());
    make(kind, temporary);
    std::filesystem::rename(temporary, path);
    return path;
}

void copyMedia(MediaKind kind, const std::filesystem::path& path) { std::filesystem::copy_file(mediaFile(kind), path); }

void appendWaveChunk(const std::filesystem::path& path, const std::string& id, const std::string& body) {
    std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 12u);
    bytes += id + littleEndian(static_cast<std::uint32_t>(body.size())) + body;
    // RIFF chunks start at even offsets. The padding byte counts in the RIFF size but not in the
    // chunk's own: a 5-byte body stores 5 and lengthens the file by 14.
    if (body.size() % 2 == 1) bytes += '\0';
    bytes.replace(4, 4, littleEndian(static_cast<std::uint32_t>(bytes.size() - 8)));
    writeFile(path, bytes);
}

void appendWaveCues(const std::filesystem::path& path, const std::vector<std::uint32_t>& sampleOffsets) {
    std::string body = littleEndian(static_cast<std::uint32_t>(sampleOffsets.size()));
    std::uint32_t id = 1;
    for (std::uint32_t offset : sampleOffsets) {
        // Each point takes 24 bytes, so two offsets give a body of 4 + 48 = 52. Ids count from 1.
        body += littleEndian(id++) + littleEndian(offset) + "data" + littleEndian(0) + littleEndian(0) +
                littleEndian(offset);
    }
    appendWaveChunk(path, "cue ", body);
}

}  // namespace nolt::test
