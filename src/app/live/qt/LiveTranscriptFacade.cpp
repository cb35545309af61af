/*
 * Works out what the live panel shows and passes the person's choices on. Observed changes go
 * through scheduleRefresh(), which posts one refresh() to the main loop, while the constructor and
 * setMeetingID() refresh at once. refresh() stores the visibility, status and rows, then emits the
 * single changed() signal that the changing properties share. Pins and recording choices go to the
 * recording actions with the shown meeting's ID and leave the stored values alone until the next
 * refresh.
 */
#include "LiveTranscriptFacade.h"

#include <QPointer>

#include "app/live/LiveTranscriptPanel.h"

namespace nolt {

LiveTranscriptFacade::LiveTranscriptFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), rows_(this) {
    // Asked before anything else: the speaker controls take the answer, and refresh() at the end
    // of the constructor reads it.
    hasEngine_ = services_.live.makesEngine("auto");
    // Owned through its QObject parent, this facade, so the raw pointer needs no delete.
    if (services_.speakers) speakerControls_ = new LiveSpeakerControlsFacade(*services_.speakers, hasEngine_, this);
    auto changes = [this] { scheduleRefresh(); };
    subscriptions_ += services_.live.state().observe(changes);
    subscriptions_ += services_.store.meetings().observe(changes);
    subscriptions_ += services_.store.settings().observe(changes);
    subscriptions_ += services_.recording.observe(changes);
    subscriptions_ += services_.remembersChoice.observe(changes);
    if (services_.speakers) subscriptions_ += services_.speakers->state().observe(changes);
    refresh();
}

void LiveTranscriptFacade::setMeetingID(const QString& id) {
    // Setting the same ID again emits nothing, which also stops a binding from looping.
    if (id == meetingID_) return;
    meetingID_ = id;
    // Not queued, so the rows and flags already belong to the new meeting when the setter returns.
    refresh();
}

std::optional<UUID> LiveTranscriptFacade::meeting() const { return UUID::parse(meetingID_.toStdString()); }

void LiveTranscriptFacade::scheduleRefresh() {
    // Three changes before the posted task runs, say in the controller, the store and the
    // recording, cost one refresh.
    if (refreshQueued_) return;
    refreshQueued_ = true;
    // The facade may be destroyed before the task runs; the QPointer is then null and the task
    // does nothing.
    services_.loop.post([self = QPointer(this)] {
        if (!self) return;
        // Cleared before the refresh, so a change made by a slot of changed() queues another one
        // instead of being dropped.
        self->refreshQueued_ = false;
        self->refresh();
    });
}

void LiveTranscriptFacade::refresh() {
    const std::optional<UUID> id = meeting();
    const Meeting* shownMeeting = id ? services_.store.meeting(*id) : nullptr;
    // shownMeeting is tested before the IDs are compared: with no meeting chosen and none
    // recording, the two empty optionals would be equal.
    shown_ = hasEngine_ && shownMeeting && services_.recording.get() == id;
    otherDevice_ = shownMeeting && shownMeeting->captureMode == MeetingCaptureMode::otherDevice;
    status_ = services_.live.statusLine();
    if (shown_) {
        std::vector<LivePanelRow> rows = LiveTranscriptPanel::rows(services_.live.rows(), *shownMeeting,
                                                                   services_.store.settings().get().synced.yourName,
                                                                   services_.live.sessionStartedAt());
        if (services_.speakers) {
            const LiveSpeakerController& speakers = *services_.speakers;
            const LiveSpeakerController::State& guesses = speakers.state().get();
            for (LivePanelRow& row : rows) {
                // A guess, else "Unassigned voice" on the followed track while guesses are on, else
                // the track's name.
                if (std::optional<std::string> label = speakers.label(row.row)) {
                    // Replaces the name in this local copy only, before the list model gets the
                    // rows.
                    row.speaker = std::move(*label);
                } else if (guesses.enabled && row.row.kind == LiveTranscriptRow::Kind::passage &&
                           row.row.source == guesses.source) {
                    row.speaker = "Unassigned voice";
                }
            }
        }
        rows_.assign(std::move(rows));
    } else {
        // Emptied so that rows of a meeting shown earlier don't stay in the model.
        rows_.assign({});
    }
    emit changed();
}

QString LiveTranscriptFacade::indicator() const {
    switch (status_.indicator) {
        case LiveTranscriptStatusLine::Indicator::progress: return QStringLiteral("progress");
        case LiveTranscriptStatusLine::Indicator::live: return QStringLiteral("live");
        case LiveTranscriptStatusLine::Indicator::paused: return QStringLiteral("paused");
        case LiveTranscriptStatusLine::Indicator::off: return QStringLiteral("off");
    }
    // Reached only by a value outside the enumerators above. With no default case, the compiler
    // can warn when a new one isn't handled.
    return {};
}

QString LiveTranscriptFacade::action() const {
    switch (status_.action) {
        case LiveTranscriptStatusLine::Action::none: return QStringLiteral("none");
        case LiveTranscriptStatusLine::Action::tryAgain: return QStringLiteral("tryAgain");
        case LiveTranscriptStatusLine::Action::turnOn: return QStringLiteral("turnOn");
    }
    return {};
}

bool LiveTranscriptFacade::offersTurnOn() const {
    return services_.live.state().get().preference == false ||
           services_.live.summaryPhase().is(LiveTranscriptPhase::Kind::off);
}

// Restarting needs a model reported ready and a preference other than false. The availability may
// be empty, so it is tested before its kind is read.
bool LiveTranscriptFacade::canRestart() const {
    const LiveTranscriptController::State& state = services_.live.state().get();
    return state.preference != false && state.availability &&
           state.availability->kind == LiveModelAvailability::Kind::ready;
}

bool LiveTranscriptFacade::listening() const {
    return rows_.rowCount() == 0 && services_.live.summaryPhase().is(LiveTranscriptPhase::Kind::live);
}

void LiveTranscriptFacade::pin(const QString& rowID) {
    const std::optional<UUID> id = meeting();
    if (!id) return;
    const std::string wanted = rowID.toStdString();
    // Looked up by ID in the current rows, as the list may have changed since the view drew it. An
    // ID no longer there does nothing, nor does a row the list already shows as pinned.
    for (const LivePanelRow& row : rows_.list().rows()) {
        if (row.row.id == wanted && !row.pinned) return services_.actions.pinLiveMoment(row.row, *id);
    }
}

void LiveTranscriptFacade::chooseOtherDevice(bool otherDevice) {
    if (const std::optional<UUID> id = meeting()) {
        services_.actions.changeLiveCaptureMode(
            otherDevice ? MeetingCaptureMode::otherDevice : MeetingCaptureMode::thisComputer, *id);
    }
}

void LiveTranscriptFacade::setRemembersChoice(bool remember) {
    if (const std::optional<UUID> id = meeting()) services_.actions.changeRememberRecordingChoice(remember, *id);
}

}  // namespace nolt
