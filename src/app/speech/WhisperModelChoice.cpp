/*
 * Grades a machine into a tier by its memory and cores, then maps that tier and a version name to
 * a model file name, from which the download address is built.
 */
#include "app/speech/WhisperModelChoice.h"

#include <algorithm>

#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

constexpr int kMostThreads = 8;

}  // namespace

WhisperModelChoice WhisperModelChoice::forHardware(double memoryGB, int processorCount) {
    WhisperModelChoice choice;
    choice.threads = std::clamp(processorCount, 1, kMostThreads);
    // The negated comparison also sends a NaN memory size to base. Both facts must reach a step:
    // 32 GiB with 6 cores gives small.
    if (!(memoryGB >= 8) || processorCount < 4) {
        choice.tier = Tier::base;
    } else if (memoryGB < 16 || processorCount < 8) {
        choice.tier = Tier::small;
    } else {
        choice.tier = Tier::large;
    }
    return choice;
}

std::optional<std::string> WhisperModelChoice::fileName(std::string_view version) const {
    const std::string lower = CaseMapping::lowercased(version);
    if (lower != "v2" && lower != "v3") return std::nullopt;
    const bool english = lower == "v2";
    switch (tier) {
        case Tier::base: return english ? "ggml-base.en.bin" : "ggml-base.bin";
        case Tier::small: return english ? "ggml-small.en.bin" : "ggml-small.bin";
        case Tier::large: return english ? "ggml-medium.en.bin" : "ggml-large-v3-turbo.bin";
    }
    // Reached only by a tier value outside the enumerators.
    return std::nullopt;
}

std::string WhisperModelChoice::downloadURL(std::string_view fileName) {
    return "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/" + std::string(fileName);
}

}  // namespace nolt
