// Which whisper.cpp model file serves a neural transcription model version on this machine,
// and with how many threads. The versions keep the app's names: "v2" transcribes English only
// (whisper.cpp's ".en" files), "v3" many languages. The size follows the hardware profile:
// whisper.cpp runs on the CPU here, so memory and cores decide how large a model still
// transcribes an hour of meeting in minutes.
//
// | tier   | when                                   | "v2"                | "v3"                    |
// |--------|----------------------------------------|---------------------|-------------------------|
// | base   | under 8 GiB of memory or under 4 cores | ggml-base.en.bin    | ggml-base.bin           |
// | small  | under 16 GiB or under 8 cores          | ggml-small.en.bin   | ggml-small.bin          |
// | large  | otherwise                              | ggml-medium.en.bin  | ggml-large-v3-turbo.bin |
//
// A plain value; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct WhisperModelChoice {
    enum class Tier { base, small, large };

    Tier tier = Tier::base;
    // Worker threads for recognition: the cores, at most 8 (whisper.cpp gains little beyond).
    int threads = 1;

    // The choice for a machine with `memoryGB` GiB of memory and `processorCount` cores (the
    // hardware profile's facts).
    static WhisperModelChoice forHardware(double memoryGB, int processorCount);

    // The model file of `version` ("v2" or "v3" in any letter case); none for another version.
    std::optional<std::string> fileName(std::string_view version) const;
    // Where whisper.cpp's project publishes a model file: its main branch on the model site,
    // which the downloader pins to a commit and checks against the site's own digest.
    static std::string downloadURL(std::string_view fileName);

    bool operator==(const WhisperModelChoice&) const = default;
};

}  // namespace nolt
