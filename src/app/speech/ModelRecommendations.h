// The table of on-device speech engines, note writers and hardware tiers: for each class of
// computer the speech engine that transcribes saved recordings, the default and the stronger
// optional writer, the fallbacks and the sentence shown to the person. The table in force is
// the resource "local-model-recommendations.json" beside the program when it is present and
// valid, else the table compiled in (ModelRecommendationsTable.cpp).
//
// Plain values: any thread. current() and compiledIn() are built once, thread-safely.
#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/speech/GGUFFile.h"
#include "app/speech/HardwareProfile.h"

namespace nolt {

class FileSystem;

struct ModelRecommendations {
    struct Engine {
        std::string id;
        std::string displayName;
        double downloadGB = 0;  // decimal gigabytes; 0 for engines built into the system
        std::optional<std::string> ollamaTag;
        std::optional<GGUFFile> gguf;
        std::optional<double> residentGB;  // GiB of memory the loaded model occupies

        bool operator==(const Engine&) const = default;
    };

    struct WriterOverride {
        std::optional<std::string> defaultWriter;
        std::optional<std::string> optional;

        bool operator==(const WriterOverride&) const = default;
    };

    struct Tier {
        std::string id;
        HardwareProfile::Architecture architecture = HardwareProfile::Architecture::intel;
        std::optional<double> memoryMinGB;  // inclusive
        std::optional<double> memoryMaxGB;  // exclusive
        std::string batchSpeech;
        // Replaces batchSpeech on a system without the platform's speech analyzer, which every
        // Linux system is (the resource's "macos15_override").
        std::optional<std::string> batchSpeechOverride;
        std::optional<std::string> writerDefault;
        std::optional<std::string> writerOptional;
        std::vector<std::string> writerFallbacks;
        // Replaces writerDefault and writerOptional together on a system without the platform's
        // on-device language model, which every Linux system is (the resource's "macos15_override").
        std::optional<WriterOverride> writerOverride;
        std::optional<std::string> writerNote;
        std::string userMessage;
        std::optional<int> writerContextTokens;

        bool operator==(const Tier&) const = default;
    };

    // Why a resource is not a table: "root" or "tier" names the level that failed, or the
    // JSON reader's own words when the bytes are not JSON.
    struct ParseError {
        std::string level;

        bool operator==(const ParseError&) const = default;
    };

    std::map<std::string, Engine> speech;   // resource key "asr"
    std::map<std::string, Engine> writers;  // resource key "writer"
    std::vector<Tier> tiers;                // first match wins; the last is the plan's fallback

    [[nodiscard]] static std::expected<ModelRecommendations, ParseError> parse(std::string_view bytes);
    static const ModelRecommendations& compiledIn();
    // The table in force, from the resource in `resourceFolder` (read through `files`) on first
    // use; the compiled-in table when the resource is missing or unreadable.
    static const ModelRecommendations& current(FileSystem& files, const std::filesystem::path& resourceFolder);

    const Tier* tier(const HardwareProfile& profile) const;
    std::set<std::string> vettedOllamaTags() const;
    // The writers with a model file, by id.
    std::vector<Engine> embeddedWriters() const;

    bool operator==(const ModelRecommendations&) const = default;
};

}  // namespace nolt
