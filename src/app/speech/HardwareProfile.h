// What kind of computer this is, for the recommendations of on-device speech engines and note
// writers: processor architecture, memory, processor name, free disk space,
// and the processor count and instruction-set features that decide how fast a local model
// runs. Read from Linux's own facts (uname, sysconf, and through the FileSystem it is given
// /proc/cpuinfo and the home folder's free space), which tests replace by handing in
// HardwareFacts. A plain value: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/files/FileSystem.h"

namespace nolt {

// The raw readings a profile is made from.
struct HardwareFacts {
    std::string machine;  // uname's machine: "x86_64", "aarch64"
    std::uint64_t memoryBytes = 0;
    std::optional<std::uint64_t> freeDiskBytes;  // available to the user on the home folder's volume
    std::string cpuinfo;                         // the text of /proc/cpuinfo
    unsigned processors = 0;                     // online processors

    // This computer's facts now; a reading that fails is left empty.
    static HardwareFacts read(FileSystem& files);
};

struct HardwareProfile {
    // The recommendation table's two families: arm64 stands for every 64-bit ARM
    // processor, intel for every x86-64 one.
    enum class Architecture { arm64, intel };

    // "arm64" for the 64-bit ARM family (arm64), "x86_64" for Intel and AMD (intel).
    static std::string_view rawValue(Architecture architecture);
    static std::optional<Architecture> architectureFrom(std::string_view rawValue);

    Architecture architecture = Architecture::intel;
    double memoryGB = 0;               // GiB, with its fraction
    std::string chipName;              // the processor's model name; empty when unknown
    std::optional<double> freeDiskGB;  // decimal gigabytes
    unsigned processorCount = 0;
    std::set<std::string> cpuFeatures;  // the processor's flags ("avx2", "fma", "asimd")

    static HardwareProfile from(const HardwareFacts& facts);
    // Read anew on every call.
    static HardwareProfile current(FileSystem& files) { return from(HardwareFacts::read(files)); }

    // The processor name without "Apple ", and the memory rounded to whole GiB: "AMD Ryzen 7
    // 7840U, 32 GB"; without a name "x86-64, 16 GB" or "64-bit ARM, 16 GB" by architecture.
    std::string summary() const;

    bool operator==(const HardwareProfile&) const = default;
};

}  // namespace nolt
