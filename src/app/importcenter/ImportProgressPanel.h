// What the import progress panel and the "Import recordings" settings section show of the
// import center: one row per job (its state, the detail line and which actions it offers), the
// header, the watched folder as a path under "~", and whether automatic processing is
// available with the caption that says so. Pure functions over the center's state; main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/importcenter/ImportCenter.h"

namespace nolt {

struct ImportPanelRow {
    UUID id;
    std::string name;
    // "working", "waiting", "imported", "duplicate" or "failed".
    std::string state;
    std::string detail;
    bool finished = false;
    // "Import a copy" or "Add anyway" for a duplicate that may be imported again; else empty.
    std::string againLabel;
    // The meeting "Open" and "Open meeting" show.
    std::optional<UUID> meetingID;

    bool operator==(const ImportPanelRow&) const = default;
};

namespace ImportProgressPanel {

inline constexpr std::string_view noFolder = "No folder chosen";
inline constexpr std::string_view processingAvailable =
    "Off by default. Uses your on-device transcription and writing choices, so nothing leaves this computer.";
inline constexpr std::string_view processingUnavailable =
    "Available when transcription and note writing both run on this computer (PocketSphinx, whisper.cpp or Ollama; "
    "the built-in writer or Ollama). Otherwise use Process audio on each meeting.";

std::vector<ImportPanelRow> rows(const ImportCenter& center);
// "Importing recordings…" while a job works or waits, else "Import".
std::string_view header(bool busy);
// The folder with the home folder written as "~", or noFolder.
std::string folderText(const std::optional<std::string>& folder, const std::filesystem::path& home);

}  // namespace ImportProgressPanel

}  // namespace nolt
