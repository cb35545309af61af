/*
 * Carries the state of the import center and the meeting store to QML, and the person's actions
 * back to the center. Changed jobs or meetings rebuild the rows and emit jobsChanged(); changed
 * preferences, watch errors or settings emit preferencesChanged(), after which the getters are
 * read anew. QML passes ids as text, which is parsed before the center is called. The two actions
 * that wait on a coroutine run in tasks_, so they return to QML without waiting for the import to
 * end.
 */
#include "app/importcenter/qt/ImportCenterFacade.h"

#include "app/base/qt/QtString.h"

#include <QMimeDatabase>

#include <algorithm>

namespace nolt {

QHash<int, QByteArray> ImportJobListModel::roleNames() const {
    return {{jobIDRole, "jobID"},        {nameRole, "name"},         {stateRole, "state"},
            {detailRole, "detail"},      {finishedRole, "finished"}, {againLabelRole, "againLabel"},
            {meetingIDRole, "meetingID"}};
}

QVariant ImportJobListModel::value(const ImportPanelRow& row, int role) const {
    switch (role) {
        case jobIDRole: return qtString(row.id.text());
        case nameRole: return qtString(row.name);
        case stateRole: return qtString(row.state);
        case detailRole: return qtString(row.detail);
        case finishedRole: return row.finished;
        case againLabelRole: return qtString(row.againLabel);
        // A row without a meeting gives an empty string, so the role has the same type in every
        // row.
        case meetingIDRole: return row.meetingID ? qtString(row.meetingID->text()) : QString();
        default: return {};
    }
}

ImportCenterFacade::ImportCenterFacade(ImportCenter& center, MeetingStore& store, MainLoop& loop,
                                       std::filesystem::path home, QObject* parent)
    : QObject(parent), center_(center), store_(store), loop_(loop), home_(std::move(home)), rows_(this), tasks_(loop) {
    // The rows are replaced before the signal, so the list and the properties that follow
    // jobsChanged() agree.
    auto refreshJobs = [this] {
        rows_.assign(ImportProgressPanel::rows(center_));
        emit jobsChanged();
    };
    // Fills the list from jobs that already exist, without waiting for a first change.
    refreshJobs();
    subscriptions_ += center_.jobs().observe(refreshJobs);
    // A duplicate names its meeting by its current title.
    subscriptions_ += store_.meetings().observe(refreshJobs);
    auto refreshPreferences = [this] { emit preferencesChanged(); };
    subscriptions_ += center_.preferences().observe(refreshPreferences);
    subscriptions_ += center_.watchError().observe(refreshPreferences);
    // The settings decide whether automatic processing is available, so its switch and caption
    // must follow them too.
    subscriptions_ += store_.settings().observe(refreshPreferences);
}

QString ImportCenterFacade::header() const { return qtString(ImportProgressPanel::header(center_.isBusy())); }

bool ImportCenterFacade::canClear() const {
    // One finished job is enough; with no jobs, or only active ones, there is nothing to clear.
    return std::ranges::any_of(center_.jobs().get(), [](const ImportCenter::Job& job) { return !job.active(); });
}

QString ImportCenterFacade::folderText() const {
    return qtString(ImportProgressPanel::folderText(center_.preferences().get().watchedFolderPath, home_));
}

QString ImportCenterFacade::watchError() const {
    const std::optional<std::string>& error = center_.watchError().get();
    return error ? qtString(*error) : QString();
}

// processOn() asks this as well, so the switch shows off while processing is unavailable, even if
// the stored preference is on.
bool ImportCenterFacade::processAvailable() const { return ImportCenter::processesLocally(store_.settings().get()); }

QString ImportCenterFacade::processCaption() const {
    return qtString(processAvailable() ? ImportProgressPanel::processingAvailable
                                       : ImportProgressPanel::processingUnavailable);
}

void ImportCenterFacade::dismiss(const QString& jobID) {
    // Text that is not a UUID is ignored.
    if (std::optional<UUID> id = uuidOf(jobID)) center_.dismiss(*id);
}

void ImportCenterFacade::open(const QString& meetingID) {
    if (std::optional<UUID> id = uuidOf(meetingID)) center_.open(*id);
}

void ImportCenterFacade::importAgain(const QString& jobID) {
    const std::optional<UUID> id = uuidOf(jobID);
    if (!id) return;
    // The id is captured by value, because the local one is gone when this function returns and
    // the task may still be running.
    tasks_.spawn([this, job = *id]() -> Task<void> { co_await center_.importAnyway(job); });
}

void ImportCenterFacade::importDropped(const QList<QUrl>& urls, const QString& meetingID) {
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    }
    center_.importDropped(std::move(files), uuidOf(meetingID));
}

void ImportCenterFacade::importDroppedData(const QByteArray& data, const QString& format, const QString& meetingID) {
    // Qt gives the suffix without a dot, "mp3" for "audio/mpeg", and an empty one for a type it
    // does not know. ImportStaging::stage() takes extensions in that form and falls back to "m4a"
    // for an empty one.
    const QString suffix = QMimeDatabase().mimeTypeForName(format).preferredSuffix();
    center_.importDroppedData(data.toStdString(), {}, suffix.toStdString(), uuidOf(meetingID));
}

void ImportCenterFacade::setWatching(bool on) {
    // Without a folder there is nothing to watch, so turning the switch on asks for one and leaves
    // the watching preference untouched here.
    if (on && !hasFolder()) {
        center_.chooseWatchedFolder();
        // The switch keeps showing what the preferences say.
        emit preferencesChanged();
        return;
    }
    // The preference is set, along with the present time, before watching starts; turning it off
    // needs this call alone.
    center_.setWatching(on, loop_.clock().now());
    if (on) center_.startWatching();
}

void ImportCenterFacade::importExisting() {
    // tasks_ is the facade's last member and so is destroyed first, while the members and
    // references its tasks use still exist.
    tasks_.spawn([this]() -> Task<void> { co_await center_.importExistingWatchedFiles(); });
}

}  // namespace nolt
