// One planned import, as the import center hands it to the audio importer: the recording
// files that become the meeting's tracks, the enhanced copies that belong to them, how the
// import is named and an optional transcript that came with it. Plain values.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Timestamp.h"

namespace nolt {

// Where a recording came from.
enum class ImportSourceKind { file, voiceMemo, zoom, phoneCall, recorder };

// One audio file of an import, with the name shown for its track (such as "Mic 1").
struct ImportTrack {
    std::filesystem::path url;
    std::optional<std::string> label;

    bool operator==(const ImportTrack&) const = default;
};

// An enhanced copy of a track's file: recorded in the ledger, never imported as audio.
struct RecorderCompanion {
    std::filesystem::path url;
    std::filesystem::path original;

    bool operator==(const RecorderCompanion&) const = default;
};

// What an import is called.
struct ImportName {
    std::string title;
    std::optional<Timestamp> date;
    ImportSourceKind source = ImportSourceKind::file;
    // The date names a day without a time of day.
    bool dateIsDayOnly = false;

    bool operator==(const ImportName&) const = default;
};

struct ImportPlan {
    std::vector<ImportTrack> tracks;
    std::string title;
    std::optional<Timestamp> date;
    ImportSourceKind source = ImportSourceKind::file;
    std::optional<std::filesystem::path> transcript;
    // Names the import for the person.
    std::string displayName;
    std::vector<RecorderCompanion> companions;
    bool dateIsDayOnly = false;

    bool operator==(const ImportPlan&) const = default;
};

}  // namespace nolt
