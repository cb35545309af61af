// The final name of an import: what the file and folder names gave, merged with the dates and
// the title found inside the file and on disk. Pure functions; any thread.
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

// The name an import starts from: the file's name without its extension, cleaned.
ImportName derive(const std::filesystem::path& file, const TimeZone& timeZone);

// The date is the first of the WAVE date, the name's, the metadata's and the file's; a
// day-only name date takes the precise time of the same day; a recorder's counter title
// becomes "Recording " and the date.
ImportName resolve(const ImportName& name, std::optional<Timestamp> waveDate, std::optional<std::string> metadataTitle,
                   std::optional<Timestamp> metadataDate, std::optional<Timestamp> fileDate, const TimeZone& timeZone);

}  // namespace nolt::ImportNaming
