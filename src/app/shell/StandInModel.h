// The shell's model until the app model and the meeting store are built: it holds the opened
// library (and so its write lock), knows no meetings, records nothing, and says in the log what
// it cannot do yet. Main thread.
#pragma once

#include <memory>

#include "app/shell/ShellModel.h"
#include "core/storage/MeetingRepository.h"

namespace nolt {

class StandInModel final : public ShellModel {
public:
    // Logs that the model stands in; keeps `library` open for writing.
    explicit StandInModel(std::unique_ptr<MeetingRepository> library);

    bool open(std::string_view link) override;
    void createMeeting() override;
    void startNotes() override;
    void stopNotes() override;
    bool isRecording() const override { return false; }
    void flushPendingSaves() override {}

    const MeetingRepository& library() const { return *library_; }

private:
    std::unique_ptr<MeetingRepository> library_;
};

}  // namespace nolt
