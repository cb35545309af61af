/*
 * Answers as a library that is never busy, holds no capture and ends an import without touching
 * the bundle.
 */
#include "app/recorder/CaptureLibrary.h"

namespace nolt {

CaptureLibrary& CaptureLibrary::standIn() {
    struct NoLibrary final : CaptureLibrary {
        bool busy() const override { return false; }
        std::optional<UUID> meetingFor(const UUID&) const override { return std::nullopt; }
        std::optional<UUID> meetingWith(const UUID&, const std::string&) const override { return std::nullopt; }
        Task<void> import(std::filesystem::path, ImportStart) override { co_return; }
        std::vector<std::filesystem::path> durableFiles(const UUID&) override { return {}; }
    };
    // Built on the first call and shared by later ones, so the returned reference outlives the
    // call.
    static NoLibrary none;
    return none;
}

}  // namespace nolt
