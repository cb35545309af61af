// Which meetings of the library still have work waiting, and how it is described: recordings
// never transcribed ("Audio ready to process"), transcripts that never became notes ("Transcript
// ready for notes"), recordings whose files are gone ("Recording unavailable") and meetings
// whose last processing failed ("Work needs attention"). It only lists; it starts nothing, and
// asks `hasFile` whether a recording's file is usable instead of touching the disk itself.
//
// Pure functions; any thread (hasFile's own rules apply).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/DevicePreferences.h"
#include "core/model/Meeting.h"

namespace nolt {

namespace RecordingRecovery {

enum class Kind { attention, unfinished };

struct Item {
    Meeting meeting;
    Kind kind = Kind::unfinished;
    std::string title;
    std::string detail;
    int savedCount = 0;
    int missingCount = 0;
    bool canProcess = false;
    // Processing transcribes recordings first (true) or only writes notes (false).
    bool transcribeAudio = false;

    bool operator==(const Item&) const = default;
};

using HasFile = std::function<bool(const Meeting&, const AudioArtifact&)>;

// The items of `meetings` whose title contains `query` (trimmed; letter case and accents
// ignored; empty: every meeting), attention first, then newest first, then by meeting id.
std::vector<Item> items(const std::vector<const Meeting*>& meetings, std::string_view query, const HasFile& hasFile);

// "Uses <transcription> → <writing>. This selection processes on this computer." (the
// transcription only when the item's recordings are transcribed first), or that it can send
// meeting content off this computer.
std::string processingDescription(const Item& item, const DevicePreferences& device);

}  // namespace RecordingRecovery

}  // namespace nolt
