// The recording setup sheet's QML face (App.onboarding.sheet): whether it is up, its setup
// flow, and closing it by Escape or the window.
//
// Threads: the main thread. The sheet and the app model must outlive it.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/onboarding/RecordingSetupSheet.h"
#include "app/onboarding/qt/SetupFlowFacade.h"

namespace nolt {

class RecordingSetupSheetFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.onboarding.sheet.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(nolt::SetupFlowFacade* flow READ flow CONSTANT)

public:
    explicit RecordingSetupSheetFacade(RecordingSetupSheet& sheet, QObject* parent = nullptr);

    bool open() const { return sheet_.open(); }
    SetupFlowFacade* flow() { return &flow_; }
    Q_INVOKABLE void close() { sheet_.close(); }

signals:
    void changed();

private:
    RecordingSetupSheet& sheet_;
    SetupFlowFacade flow_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
