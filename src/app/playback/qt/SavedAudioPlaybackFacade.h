// The shared saved-audio player's QML face (App.savedAudio), for its playback bar: what is
// loaded (its meeting and title), whether it plays, its error, and pausing, resuming or
// stopping it. Every property changes with changed().
//
// Threads: the main thread. The player and the actions must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/playback/SavedAudioActions.h"

namespace nolt {

class SavedAudioPlaybackFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.savedAudio.")
    // Empty while nothing is loaded.
    Q_PROPERTY(QString meetingID READ meetingID NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    SavedAudioPlaybackFacade(SavedAudioPlayback& playback, SavedAudioActions& actions, QObject* parent = nullptr);

    QString meetingID() const;
    QString title() const;
    bool playing() const { return playback_.isPlaying.get(); }
    QString error() const;

    // Pauses what plays, resumes what is paused.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void stop() { playback_.stop(); }

signals:
    void changed();

private:
    SavedAudioPlayback& playback_;
    SavedAudioActions& actions_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
