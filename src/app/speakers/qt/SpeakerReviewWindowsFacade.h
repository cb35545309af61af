// The speaker review windows (App.speakerReviews): one per meeting. Opening the review of a
// meeting whose window is open brings that window forward rather than opening a second; closing
// a window drops it and its state.
//
// Threads: the main thread. Everything in the window services must outlive the facade.
#pragma once

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

#include "SpeakerReviewFacade.h"

namespace nolt {

class SpeakerReviewWindowsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.speakerReviews.")
    Q_PROPERTY(QQmlListProperty<nolt::SpeakerReviewFacade> windows READ windows NOTIFY windowsChanged)

public:
    explicit SpeakerReviewWindowsFacade(SpeakerReviewWindow::Services services, QObject* parent = nullptr)
        : QObject(parent), services_(std::move(services)) {}

    QQmlListProperty<SpeakerReviewFacade> windows();
    // The window of the meeting: raised when open, else opened.
    void open(const UUID& meetingID);
    Q_INVOKABLE void open(const QString& meetingID);

signals:
    void windowsChanged();

private:
    SpeakerReviewWindow::Services services_;
    QList<SpeakerReviewFacade*> windows_;
};

}  // namespace nolt
