// Feeds arbitrary bytes to the WAVE metadata reader as a whole file, and every derived value
// of what it reads. The reader takes files from outside: whatever the sizes in them claim, it
// must never read past a chunk or the file, loop without end or fail in an uncontrolled way.
#include "core/text/TimeZone.h"
#include "core/transcript/WaveFileReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto metadata = nolt::WaveFileReader::read(std::span<const std::uint8_t>(data, size));
    if (metadata) {
        static const nolt::TimeZone zone = nolt::TimeZone::utc();
        (void)metadata->formatDescription();
        (void)metadata->durationSeconds();
        (void)metadata->title();
        (void)metadata->notes();
        (void)metadata->markerTimes();
        (void)metadata->recordedAt(zone);
    }
    return 0;
}
