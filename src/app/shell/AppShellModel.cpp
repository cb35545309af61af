/*
 * Turns links and start or stop verbs into calls on the app model and its store. open() tries the
 * link actions first, then holds the link while the library loads, and otherwise refuses it.
 * startNotes() joins running work, or makes a draft through createDraft() and hands its id to
 * requestStart(). Refusals made here reach the user through the model's one alert value.
 */
#include "app/shell/AppShellModel.h"

#include <utility>

#include "app/pipeline/RecordingChoice.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/NoltLink.h"

namespace nolt {

// The loop is read from services_, not from the moved-from parameter, so services_ must stay
// declared before tasks_.
AppShellModel::AppShellModel(Services services) : services_(std::move(services)), tasks_(services_.loop) {}

namespace {

// Longer than any link Nolt makes by far; such a text is not kept while the library is read.
constexpr std::size_t longestLink = 2048;

}  // namespace

bool AppShellModel::open(std::string_view link) {
    if (services_.links.open(link)) return true;
    const MeetingStore& store = services_.model.store();
    if (store.loading().get() && link.size() <= longestLink) {
        // Only the first held link subscribes; later ones join the list that the same observer
        // empties.
        if (waitingLinks_.empty()) {
            libraryRead_ = store.loading().observe([this](bool loading) {
                if (loading) return;
                libraryRead_.reset();
                // The list is emptied before the links are retried, so a link that open() holds
                // again lands in a fresh list and subscribes anew.
                for (const std::string& waiting : std::exchange(waitingLinks_, {})) open(waiting);
            });
        }
        waitingLinks_.emplace_back(link);
        // True here means taken, not opened: a held link may still be refused once loading ends.
        return true;
    }
    refuse(link);
    return false;
}

void AppShellModel::refuse(std::string_view link) {
    // The length is tested first, so a text of 2049 characters is never parsed and gets the "isn't
    // a link" answer.
    const bool namesAMeeting = link.size() <= longestLink && NoltLink::meetingID(link).has_value();
    DiagnosticLog::event(DiagnosticCategory::app, "link.refused", DiagnosticLevel::warning);
    services_.model.alert.set(std::string(namesAMeeting ? meetingNotInLibrary : notAMeetingLink));
}

std::optional<UUID> AppShellModel::createDraft() {
    AppModel& model = services_.model;
    if (model.refuseWhileLibraryBusy(LibraryBusyAction::createMeeting)) return std::nullopt;
    const std::optional<RecordingChoice> remembered = RecordingChoiceStore::load(services_.recordingDefaults);
    return model.store().create(remembered ? remembered->mode : MeetingCaptureMode::thisComputer).id;
}

void AppShellModel::startNotes() {
    AppModel& model = services_.model;
    // Notes are already being taken, or about to be, for a meeting of the library: the request
    // joins it.
    if (const std::optional<UUID> underWay = model.startUnderWay(); underWay && model.store().meeting(*underWay)) {
        model.store().select(*underWay);
        return;
    }
    // Also reached when the meeting under way is no longer in the store, where there is nothing to
    // select.
    if (model.activity().recordingBusy()) {
        model.alert.set(std::string(alreadyRecording));
        return;
    }
    if (model.diagnosticRunning.get()) {
        model.alert.set(std::string(checkingAudio));
        return;
    }
    const std::optional<UUID> created = createDraft();
    if (!created) return;
    model.requestStart(*created);
}

void AppShellModel::stopNotes() {
    AppModel& model = services_.model;
    if (!model.activeID.get()) return;
    tasks_.spawn(model.stop(RecordingStopIntent::keep, true));
}

bool AppShellModel::isRecording() const { return services_.model.activity().recordingRuns(); }

}  // namespace nolt
