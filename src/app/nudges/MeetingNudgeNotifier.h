// The meeting nudge notifier over the desktop's notifications: posts the start, follow-up,
// end-of-meeting and call notifications with their buttons, withdraws them, and hands the
// person's answer to the hooks. Each notification has an identifier of its own
// ("call-start-<call id>", ...) under which it is kept with what it is about; posting under an
// identifier already shown replaces that notification in place. Notifications are available
// unless no notification service answered; without buttons only the click comes back.
// Notification ids die with the process, so the notifier closes every one still shown when it
// goes (at quit).
//
// Threads: the loop's; the notifier given must outlive this one, and its handler is this one's.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "app/nudges/NudgeNotifier.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "platform/notify/Notifier.h"

namespace nolt {

class MeetingNudgeNotifier final : public NudgeNotifier {
public:
    MeetingNudgeNotifier(MainLoop& loop, Notifier& notifier, DiagnosticLog& log);
    ~MeetingNudgeNotifier() override;
    MeetingNudgeNotifier(const MeetingNudgeNotifier&) = delete;
    MeetingNudgeNotifier& operator=(const MeetingNudgeNotifier&) = delete;

    void install() override;
    bool isAvailable() const override;
    bool isDenied() const override;
    void post(const CalendarEvent& event, bool followUp, const std::optional<MeetingBrief>& brief) override;
    void postCall(const CallNudge& nudge) override;
    void postEnd(const MeetingEndCandidate& candidate) override;
    void clearStart(const MeetingNudgePayload& nudge) override;
    void remove(const std::string& identifier) override;

    // The identifiers shown or being posted.
    std::size_t count() const { return shown_.size(); }

private:
    using Payload = std::variant<MeetingNudgePayload, MeetingEndPayload, CallNudgePayload>;
    struct Shown {
        Payload payload;
        NotificationID id = 0;  // 0 while the post is under way
        std::uint64_t generation = 0;
    };

    void show(const std::string& identifier, Notification notification, Payload payload);
    Task<void> send(std::string identifier, Notification notification, std::uint64_t generation);
    void answer(NotificationID id, const std::string& action);
    void answerMeeting(const MeetingNudgePayload& payload, const std::string& action) const;
    void answerCall(const CallNudgePayload& payload, const std::string& action) const;
    void answerEnd(const MeetingEndPayload& payload, const std::string& action) const;

    Notifier& notifier_;
    DiagnosticLog& log_;
    std::map<std::string, Shown> shown_;
    std::uint64_t generations_ = 0;
    TaskScope tasks_;
};

}  // namespace nolt
