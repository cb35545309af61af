// Feeds arbitrary bytes as a capture archive to unpack, as the cloud receiver does with an
// archive a recorder device handed over. Each run writes the bytes to a fresh temporary folder
// beside an inbox that already holds one item, unpacks into the inbox, and checks: a refused
// archive leaves the inbox as it was (no staging folder, no partial bundle); an accepted one
// adds exactly one bundle folder, which validates again and holds only real folders and
// regular files.
#include "core/files/PosixFileSystem.h"
#include "handoff/CaptureBundle.h"
#include "FuzzScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nolt::fuzz::ScratchFolder scratch;
    const fs::path archive = scratch / "capture.zip";
    const fs::path inbox = scratch / "inbox";
    fs::create_directories(inbox);
    std::ofstream(inbox / "keep", std::ios::binary) << "k";
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    nolt::PosixFileSystem files;
    auto bundle = nolt::CaptureBundle::unzip(archive, inbox, files);
    const std::set<std::string> after = namesIn(inbox);
    if (!bundle) {
        if (after != std::set<std::string>{"keep"}) std::abort();
        return 0;
    }
    if (after.size() != 2 || !after.contains("keep") || !after.contains(bundle->directory().filename().string())) {
        std::abort();
    }
    if (!bundle->validate()) std::abort();
    for (const auto& entry : fs::recursive_directory_iterator(bundle->directory())) {
        const fs::file_status status = entry.symlink_status();
        if (!fs::is_regular_file(status) && !fs::is_directory(status)) std::abort();
    }
    return 0;
}
