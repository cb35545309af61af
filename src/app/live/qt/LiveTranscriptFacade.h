// The QML face of the live transcript panel (App.meetingDetail.live): whether the shown meeting
// is the one being recorded with a live recognizer on this computer, the status line with its
// one action, the options menu's two items, the call location and its remembered choice, and
// the rows. Everything is worked out again after a change of the controller, the store or the
// recording, at most once per turn of the event loop.
//
// Threads: the main thread. The services must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "app/live/qt/LiveRowListModel.h"
#include "app/live/qt/LiveSpeakerControlsFacade.h"
#include "app/base/Subscriptions.h"
#include "app/live/LiveRecordingActions.h"
#include "app/live/LiveSpeakerController.h"
#include "app/live/LiveTranscriptController.h"
#include "app/live/LiveTranscriptPanel.h"
#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"

namespace nolt {

class LiveTranscriptFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingDetail.live.")
    Q_PROPERTY(QString meetingID READ meetingID WRITE setMeetingID NOTIFY changed)
    // The panel takes the transcript column's place.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // "progress", "live", "paused" or "off".
    Q_PROPERTY(QString indicator READ indicator NOTIFY changed)
    // "none", "tryAgain" or "turnOn".
    Q_PROPERTY(QString action READ action NOTIFY changed)
    // The options menu reads "Turn on live transcript" (else "Turn off live transcript").
    Q_PROPERTY(bool offersTurnOn READ offersTurnOn NOTIFY changed)
    Q_PROPERTY(bool canRestart READ canRestart NOTIFY changed)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    Q_PROPERTY(bool otherDevice READ otherDevice NOTIFY changed)
    Q_PROPERTY(bool remembersChoice READ remembersChoice NOTIFY changed)
    Q_PROPERTY(nolt::LiveRowListModel* rows READ rows CONSTANT)
    // The live speaker guesses' switch and status; null where the app makes no guesses.
    Q_PROPERTY(nolt::LiveSpeakerControlsFacade* speakers READ speakers CONSTANT)

public:
    struct Services {
        MainLoop& loop;
        LiveTranscriptController& live;
        MeetingStore& store;
        // The meeting being recorded, and whether its capture mode becomes the remembered choice.
        const Published<std::optional<UUID>>& recording;
        const Published<bool>& remembersChoice;
        // Pins, the capture mode and the remembered choice, for the shown meeting.
        LiveRecordingActions& actions;
        // None where the app makes no speaker guesses.
        LiveSpeakerController* speakers = nullptr;
    };

    explicit LiveTranscriptFacade(Services services, QObject* parent = nullptr);

    QString meetingID() const { return meetingID_; }
    void setMeetingID(const QString& id);
    bool shown() const { return shown_; }
    QString statusText() const { return QString::fromStdString(status_.text); }
    QString indicator() const;
    QString action() const;
    bool offersTurnOn() const;
    bool canRestart() const;
    bool listening() const;
    bool otherDevice() const { return otherDevice_; }
    bool remembersChoice() const { return services_.remembersChoice.get(); }
    LiveRowListModel* rows() { return &rows_; }
    LiveSpeakerControlsFacade* speakers() { return speakerControls_; }

    Q_INVOKABLE void turnOn() { services_.live.setEnabled(true); }
    Q_INVOKABLE void turnOff() { services_.live.setEnabled(false); }
    Q_INVOKABLE void tryAgain() { services_.live.resume(false); }
    Q_INVOKABLE void restart() { services_.live.resume(true); }
    Q_INVOKABLE void pin(const QString& rowID);
    Q_INVOKABLE void chooseOtherDevice(bool otherDevice);
    Q_INVOKABLE void setRemembersChoice(bool remember);
    // Whether the list follows the newest text after its content offset moved (the view's
    // follow-live rule, LiveTranscriptPanel::followsAfter).
    Q_INVOKABLE bool followsAfter(bool following, double from, double to, double visibleHeight, double contentHeight,
                                  bool byPerson) const {
        return LiveTranscriptPanel::followsAfter(following, {from, to, visibleHeight, contentHeight, byPerson});
    }

signals:
    void changed();

private:
    void scheduleRefresh();
    void refresh();
    std::optional<UUID> meeting() const;

    Services services_;
    LiveRowListModel rows_;
    LiveSpeakerControlsFacade* speakerControls_ = nullptr;
    QString meetingID_;
    bool shown_ = false;
    bool otherDevice_ = false;
    // Whether this computer has a live recognizer at all: asked once.
    bool hasEngine_ = false;
    LiveTranscriptStatusLine status_;
    bool refreshQueued_ = false;
    Subscriptions subscriptions_;
};

}  // namespace nolt
