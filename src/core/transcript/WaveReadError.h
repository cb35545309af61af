// Why WaveFileReader::read gave no metadata. The importer goes on without WAVE metadata
// whatever the reason, so the cases carry no text of their own. A plain value for any thread.
#pragma once

namespace nolt {

enum class WaveReadError {
    notWave,      // too short, or not a RIFF, RF64 or BW64 file of form WAVE
    missingDS64,  // a 64-bit file whose sizes cannot be known: no leading "ds64" chunk
    unreadable,   // the file cannot be opened
};

}  // namespace nolt
