// The QML face of the live speaker controls: the person's switch of live speaker guesses and
// what the guesses are doing, in the words of the full form (Settings → Recording) and of the
// compact one (the live transcript panel). The switch applies at once; turning it on is left to
// the view's confirmation. `available` is false where this computer runs no live transcript,
// which the guesses need.
//
// Threads: the main thread. The controller must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/live/LiveSpeakerController.h"

namespace nolt {

class LiveSpeakerControlsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.liveSpeakers and App.meetingDetail.live.speakers.")
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // The full form's status line.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // The compact form's word beside the switch; empty where it shows none.
    Q_PROPERTY(QString compactText READ compactText NOTIFY changed)
    Q_PROPERTY(bool preparing READ preparing NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)

public:
    LiveSpeakerControlsFacade(LiveSpeakerController& speakers, bool available, QObject* parent = nullptr);

    bool available() const { return available_; }
    bool enabled() const { return state().enabled; }
    QString statusText() const;
    QString compactText() const;
    bool preparing() const { return state().phase.kind == LiveSpeakerController::Phase::Kind::preparing; }
    bool paused() const { return state().phase.kind == LiveSpeakerController::Phase::Kind::paused; }

    // "Enable guesses" in the confirmation, and the switch turned off.
    Q_INVOKABLE void setEnabled(bool enabled);

signals:
    void changed();

private:
    const LiveSpeakerController::State& state() const { return speakers_.state().get(); }

    LiveSpeakerController& speakers_;
    bool available_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
