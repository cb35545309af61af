// How an import is named before and after its audio is read: derive() reads what a recording's
// file name says (a phone's voice memo, a Zoom cloud download, a recorder's dated or counted
// take, a leading date, a date and time after a title), zoomFolder() recognises the folder Zoom
// saves a local recording in, and resolve() merges the name with the dates and the title found
// inside the file and on disk. Titles show Western digits and a 24-hour clock.
//
// Pure functions; any thread. The patterns compile once, on first use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/audioimport/ImportPlan.h"
#include "core/base/Timestamp.h"
#include "core/text/TimeZone.h"

namespace nolt::ImportNaming {

// "_" as spaces, white space collapsed, spaces, hyphens, dashes and middle dots trimmed.
std::string clean(std::string_view text);

// The name an import starts from, read from the file's name without its extension; a name
// without a recognised date is its cleaned text ("Imported recording" when nothing is left).
ImportName derive(const std::filesystem::path& file, const TimeZone& timeZone);

// The name of a Zoom local recording folder ("2024-01-02 10.15.30 Weekly sync 98765432101"):
// its topic without the meeting number, and its start; none for any other folder name.
std::optional<ImportName> zoomFolder(std::string_view folderName, const TimeZone& timeZone);

// The date is the first of the WAVE date, the name's, the metadata's and the file's; a
// day-only name date takes the precise time of the same day; a recorder's counter title
// becomes "Recording " and the date.
ImportName resolve(const ImportName& name, std::optional<Timestamp> waveDate, std::optional<std::string> metadataTitle,
                   std::optional<Timestamp> metadataDate, std::optional<Timestamp> fileDate, const TimeZone& timeZone);

}  // namespace nolt::ImportNaming
