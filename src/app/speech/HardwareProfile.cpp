/*
 * Turns raw system readings into a hardware profile in two steps. read() gathers them from uname,
 * sysconf, the file system and /proc/cpuinfo; from() works on those facts alone, so the same facts
 * give the same profile. Failed readings arrive there as zeros, empty text or nullopt, and
 * summary() has wording for a processor without a name.
 */
#include "app/speech/HardwareProfile.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>

#include "core/files/HomeFolder.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

// Far more than the text of a machine with hundreds of processors.
constexpr std::uint64_t kMaxCpuinfoBytes = 16 * 1024 * 1024;

// The value of the first "key : value" line of /proc/cpuinfo whose key is `key`.
std::string cpuinfoValue(std::string_view cpuinfo, std::string_view key) {
    // The first match wins, since cpuinfo repeats its lines for each processor. Keys are compared
    // whole after trimming, so "model" does not match "model name". No match gives an empty
    // string, which from() takes as the cue to try the next key.
    for (std::string_view line : Whitespace::split(cpuinfo, Whitespace::Set::newline)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        if (Whitespace::trimmed(line.substr(0, colon)) == key)
            return std::string(Whitespace::trimmed(line.substr(colon + 1)));
    }
    return {};
}

}  // namespace

HardwareFacts HardwareFacts::read(FileSystem& files) {
    HardwareFacts facts;
    utsname name{};
    if (::uname(&name) == 0) facts.machine = name.machine;
    // sysconf returns -1 on failure, which a cast to unsigned would turn into a huge number, hence
    // the check before the product. For example, 4194304 pages of 4096 bytes make 17179869184
    // bytes.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        facts.memoryBytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    facts.processors = online > 0 ? static_cast<unsigned>(online) : 0;
    const std::filesystem::path home = homeFolder();
    if (!home.empty()) {
        const std::expected<std::uint64_t, FileError> space = files.availableSpace(home);
        if (space) facts.freeDiskBytes = *space;
    }
    std::expected<std::string, FileError> cpuinfo = files.readFile("/proc/cpuinfo", kMaxCpuinfoBytes);
    if (cpuinfo) facts.cpuinfo = std::move(*cpuinfo);
    return facts;
}

std::string_view HardwareProfile::rawValue(Architecture architecture) {
    return architecture == Architecture::arm64 ? "arm64" : "x86_64";
}

std::optional<HardwareProfile::Architecture> HardwareProfile::architectureFrom(std::string_view rawValue) {
    if (rawValue == "arm64") return Architecture::arm64;
    if (rawValue == "x86_64") return Architecture::intel;
    return std::nullopt;
}

HardwareProfile HardwareProfile::from(const HardwareFacts& facts) {
    HardwareProfile profile;
    profile.architecture =
        facts.machine == "aarch64" || facts.machine == "arm64" ? Architecture::arm64 : Architecture::intel;
    // Memory is counted in units of 2^30 bytes and disk space in units of 10^9: 17179869184 bytes
    // of memory are 16, and 500000000000 free bytes are 500. Unknown disk space stays nullopt, so
    // it is not mistaken for a full disk.
    profile.memoryGB = static_cast<double>(facts.memoryBytes) / 1073741824.0;
    if (facts.freeDiskBytes) profile.freeDiskGB = static_cast<double>(*facts.freeDiskBytes) / 1e9;
    profile.processorCount = facts.processors;
    // x86 names its processor "model name" and its features "flags"; ARM has "Features" and,
    // on some boards, a "Hardware" or "Model" line instead of a name.
    profile.chipName = cpuinfoValue(facts.cpuinfo, "model name");
    if (profile.chipName.empty()) profile.chipName = cpuinfoValue(facts.cpuinfo, "Model");
    if (profile.chipName.empty()) profile.chipName = cpuinfoValue(facts.cpuinfo, "Hardware");
    std::string flags = cpuinfoValue(facts.cpuinfo, "flags");
    if (flags.empty()) flags = cpuinfoValue(facts.cpuinfo, "Features");
    std::istringstream words(flags);
    for (std::string flag; words >> flag;) profile.cpuFeatures.insert(flag);
    return profile;
}

std::string HardwareProfile::summary() const {
    std::string name = chipName;
    // Each pass erases one occurrence and searches again from the start, so "Apple M2 Pro" becomes
    // "M2 Pro". The string shrinks every time, so the loop ends.
    for (std::size_t at = name.find("Apple "); at != std::string::npos; at = name.find("Apple ")) name.erase(at, 6);
    const std::string trimmed(Whitespace::trimmed(name));
    // Rounding hides the part of memory the system keeps back: a reading of 15.6 shows as "16 GB".
    const std::string memory = std::to_string(static_cast<long long>(std::round(memoryGB))) + " GB";
    if (!trimmed.empty()) return trimmed + ", " + memory;
    return (architecture == Architecture::arm64 ? "64-bit ARM, " : "x86-64, ") + memory;
}

}  // namespace nolt
