// The one action a meeting's view offers as its main button (MeetingStatus::primaryAction), with its
// title and the name of its symbol image. `updateNotes` is never chosen by the rule; views
// treat it like `createNotes`. Not stored. A plain value: any thread.
#pragma once

#include <string_view>

namespace nolt {

class MeetingPrimaryAction {
public:
    enum Value {
        stopRecording,   // "Stop recording", "stop.circle.fill"
        processAudio,    // "Process audio", "sparkles"
        createNotes,     // "Create notes", "sparkles"
        updateNotes,     // "Update notes", "sparkles"
        startRecording,  // "Start recording", "record.circle"
        reviewClaims,    // "Review decisions & actions", "checklist"
        copyRecap,       // "Copy recap", "doc.on.clipboard"
    };

    constexpr MeetingPrimaryAction(Value value) : value_(value) {}
    constexpr Value value() const { return value_; }
    std::string_view title() const;
    std::string_view systemImage() const;

    friend constexpr bool operator==(MeetingPrimaryAction, MeetingPrimaryAction) = default;

private:
    Value value_;
};

}  // namespace nolt
