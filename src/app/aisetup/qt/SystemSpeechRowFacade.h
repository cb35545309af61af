// The QML face of the system speech model's row: shown while this computer's transcription is
// the system speech analyzer, with the model's sentence and notice. Linux has no such analyzer,
// so the row says so and offers no download. It asks the shared model for a fresh look each
// time it appears.
// Main thread; the store and the model must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"

namespace nolt {

class MeetingStore;
class SystemSpeechModel;

class SystemSpeechRowFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the AI setup's speechModelRow.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    // Whether the state is a problem (the warning symbol) rather than ready or under way.
    Q_PROPERTY(bool warning READ warning NOTIFY changed)

public:
    SystemSpeechRowFacade(MeetingStore& store, SystemSpeechModel& model, QObject* parent = nullptr);

    bool shown() const;
    QString message() const;
    QString notice() const;
    bool warning() const;

    // The row came on screen: the notice is cleared and the model looked at again.
    Q_INVOKABLE void appeared();

signals:
    void changed();

private:
    MeetingStore& store_;
    SystemSpeechModel& model_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
