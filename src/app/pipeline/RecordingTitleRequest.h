// The person's request for a subject of a recording that arrived with a default title: starts
// only when no recording runs and no other long work holds the meeting, marks the meeting busy
// while the local writer works, and says so when no subject could be suggested while the
// title is still a default one and the writer runs on this machine
// (ImportProcessingPolicy::allowsWriting). The suggestion itself is stored on the meeting by
// `suggest`, never applied by itself.
//
// Threads: main thread only; request() suspends while the writer works.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "app/base/AlertSink.h"
#include "app/store/MeetingStore.h"
#include "core/async/Task.h"
#include "core/model/ModelChoice.h"

namespace nolt {

class RecordingTitleRequest {
public:
    static constexpr std::string_view notSuggested =
        "A subject couldn't be suggested right now. Your recording and notes are saved. You can edit the title "
        "directly or try again.";

    struct Services {
        const MeetingStore& store;
        // True while a recording starts, runs or stops, or a meeting is busy.
        std::function<bool()> occupied;
        // Marks the meeting busy (the model's busy id), or clears it.
        std::function<void(std::optional<UUID>)> setBusy;
        // Stores a suggested subject on the meeting; true when it did.
        std::function<Task<bool>(UUID, ModelChoice)> suggest;
        // The title is still one the recording arrived with.
        std::function<bool(const Meeting&)> hasDefaultTitle;
        AlertSink& alert;
    };

    explicit RecordingTitleRequest(Services services) : services_(std::move(services)) {}

    Task<void> request(UUID meetingID);

private:
    Services services_;
};

}  // namespace nolt
