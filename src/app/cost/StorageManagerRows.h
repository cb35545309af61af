// The storage manager's table: one row per meeting of a measurement with its title, date and
// sizes ("—" for no audio or attachments), sorted by one column either way (largest audio
// first at the start), and the header's "<library> total · <free> free". Pure; any thread.
#pragma once

#include <string>
#include <vector>

#include "app/store/LibraryUsage.h"
#include "core/text/DateFormatter.h"

namespace nolt::StorageManagerRows {

enum class Column { meeting, date, audio, attachments, total };

struct Row {
    UUID id;
    std::string title;
    std::string date;
    std::string audio;
    std::string attachments;
    std::string total;
    bool keepsAudioForever = false;

    bool operator==(const Row&) const = default;
};

// Ties keep the measurement's order.
std::vector<Row> of(const LibraryUsage& usage, Column column, bool ascending, const DateFormatter& dates);

std::string header(const LibraryUsage& usage);

}  // namespace nolt::StorageManagerRows
