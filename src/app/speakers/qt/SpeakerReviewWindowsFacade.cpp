/*
 * Keeps the list of open review windows, reusing the one whose meeting matches and otherwise
 * creating one that stays listed until it emits closed().
 */
#include "SpeakerReviewWindowsFacade.h"

namespace nolt {

QQmlListProperty<SpeakerReviewFacade> SpeakerReviewWindowsFacade::windows() { return {this, &windows_}; }

void SpeakerReviewWindowsFacade::open(const UUID& meetingID) {
    for (SpeakerReviewFacade* window : windows_) {
        if (window->meeting() != meetingID) continue;
        window->raise();
        return;
    }
    auto* window = new SpeakerReviewFacade(services_, meetingID, this);
    connect(window, &SpeakerReviewFacade::closed, this, [this, window] {
        // Leaves the list before deletion, so windows() no longer offers it to QML.
        windows_.removeOne(window);
        emit windowsChanged();
        // The view still reads it while it closes.
        window->deleteLater();
    });
    windows_.push_back(window);
    emit windowsChanged();
}

void SpeakerReviewWindowsFacade::open(const QString& meetingID) {
    // Text that is not a UUID opens nothing.
    if (const std::optional<UUID> id = UUID::parse(meetingID.toStdString())) open(*id);
}

}  // namespace nolt
