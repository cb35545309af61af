// The library as the device and cloud handoff see it: the store's backup or restore, the
// meetings that carry a recorder's capture, and imports through the import center, which
// records them as coming from a device.
//
// Threads: main thread. The store and the import center must outlive it.
#pragma once

#include "app/importcenter/ImportCenter.h"
#include "app/recorder/CaptureLibrary.h"
#include "app/store/MeetingStore.h"

namespace nolt {

class ReceivedCaptures final : public CaptureLibrary {
public:
    ReceivedCaptures(MeetingStore& store, ImportCenter& imports) : store_(store), imports_(imports) {}

    bool busy() const override;
    std::optional<UUID> meetingFor(const UUID& captureID) const override;
    std::optional<UUID> meetingWith(const UUID& captureID, const std::string& contentSHA256) const override;
    Task<void> import(std::filesystem::path bundle, ImportStart start) override;
    std::vector<std::filesystem::path> durableFiles(const UUID& meetingID) override;

private:
    MeetingStore& store_;
    ImportCenter& imports_;
};

}  // namespace nolt
