// The file-name conventions of multi-track (wireless-microphone) recorders, which save one
// take as one file per transmitter ("TX1", "MIC2", "CH3", or a bare channel number after a
// short prefix, as in "Rec_2_0031"), often each as an untouched and a noise-reduced variant
// ("raw", "enhanced", ...). parse() reads what a name says, groups() gathers the files of one
// take into tracks with their enhanced companions, and the stripping functions clean recorder
// words out of titles.
//
// Pure functions without state; any thread. The patterns compile once, on first use.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/audioimport/ImportPlan.h"

namespace nolt::RecorderPairing {

enum class Variant { original, enhanced };

struct ParsedName {
    // The take's identity: the folder, the remaining tokens in lower case, the extension.
    std::string key;
    // 1 to 4.
    std::optional<int> transmitter;
    std::optional<Variant> variant;

    bool operator==(const ParsedName&) const = default;
};

struct Group {
    std::vector<ImportTrack> tracks;
    std::vector<RecorderCompanion> companions;
    ImportName name;

    bool operator==(const Group&) const = default;
};

// How the import center names a take from its first track's file.
using Naming = std::function<ImportName(const std::filesystem::path& firstTrack)>;

ParsedName parse(const std::filesystem::path& file);

// The takes among `files`, in the order their first file comes; files of no take are left out.
std::vector<Group> groups(const std::vector<std::filesystem::path>& files, const Naming& naming);

// `name` without variant words and transmitter tokens, its other tokens joined by spaces.
std::string strippingTokens(std::string_view name);
// `name` without a trailing variant word, else unchanged.
std::string strippingVariantSuffix(std::string_view name);

}  // namespace nolt::RecorderPairing
