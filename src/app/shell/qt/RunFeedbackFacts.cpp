/*
 * Fills one snapshot with the running app's facts, starting from what the computer reports about
 * itself and then setting the app's own values, read afresh on each call.
 */
#include "app/shell/qt/RunFeedbackFacts.h"

#include <QDir>
#include <QLocale>

#include "app/pipeline/AppModel.h"
#include "app/store/MeetingStore.h"
#include "app/updates/AppUpdater.h"
#include "app/updates/InstallFolder.h"

namespace nolt {

FeedbackSnapshot RunFeedbackFacts::snapshot() const {
    FeedbackSnapshot snapshot = FeedbackSnapshot::ofThisComputer();
    const AppInstallInventory inventory = InstallFolder::inventory(files_, QDir::homePath().toStdString());
    const AppSettings& settings = store_.settings().get();
    snapshot.appVersion = NOLT_VERSION;
    snapshot.appBuild = NOLT_BUILD;
    snapshot.appLocation = inventory.runningLocation;
    snapshot.otherInstalledCopies = inventory.otherCopies;
    snapshot.locale = QLocale().name().toStdString();
    snapshot.transcriptionProvider = settings.device.transcription.provider().displayName();
    snapshot.writingProvider = settings.device.writing.provider().displayName();
    snapshot.noteRecording(model_.audioRoute.get(), model_.systemAudioEngine());
    // While updates are off, the channel and last check keep whatever ofThisComputer() left in
    // them, so no channel is written for a copy that does not update itself.
    if (updater_.availability.get().isOn()) {
        snapshot.updateChannel = updater_.betaUpdates().get() ? "Beta" : "Stable";
        snapshot.lastUpdateCheck = updater_.lastCheck.get();
    }
    snapshot.meetingCount = store_.meetings().get().size();
    snapshot.homeDirectory = QDir::homePath().toStdString();
    return snapshot;
}

}  // namespace nolt
