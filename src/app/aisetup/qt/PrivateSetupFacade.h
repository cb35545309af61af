// The QML face of the private setup panel: the plan's writer options for the picker, the
// no-writer notice, the start block with its estimate, the runner's steps with their state,
// detail and progress, the actions that fit the runner's phase, and the Ollama note. Every
// button calls one model or runner operation. Main thread; the model and its runner must
// outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "app/aisetup/qt/PrivateButtonValue.h"
#include "app/aisetup/qt/PrivateStepValue.h"
#include "app/aisetup/qt/WriterOptionValue.h"
#include "app/base/Subscriptions.h"

namespace nolt {

class AISetupModel;
class Desktop;
class PrivateAISetupRunner;

class PrivateSetupFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the AI setup's privateSetup.")
    Q_PROPERTY(QString pickerCaption READ pickerCaption CONSTANT)
    Q_PROPERTY(bool pickerShown READ pickerShown NOTIFY changed)
    Q_PROPERTY(QList<nolt::WriterOptionValue> writerOptions READ writerOptions NOTIFY changed)
    Q_PROPERTY(QString noWriterNotice READ noWriterNotice NOTIFY changed)
    Q_PROPERTY(bool progressShown READ progressShown NOTIFY changed)
    Q_PROPERTY(QString startTitle READ startTitle CONSTANT)
    Q_PROPERTY(QString estimate READ estimate NOTIFY changed)
    Q_PROPERTY(QList<nolt::PrivateStepValue> steps READ steps NOTIFY changed)
    Q_PROPERTY(QList<nolt::PrivateButtonValue> buttons READ buttons NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QString ready READ ready NOTIFY changed)
    Q_PROPERTY(QString ollamaNote READ ollamaNote NOTIFY changed)

public:
    // `desktop` opens Ollama's download page in the browser.
    PrivateSetupFacade(AISetupModel& model, PrivateAISetupRunner& runner, Desktop& desktop, QObject* parent = nullptr);

    QString pickerCaption() const;
    bool pickerShown() const;
    QList<WriterOptionValue> writerOptions() const;
    QString noWriterNotice() const;
    bool progressShown() const;
    QString startTitle() const;
    QString estimate() const;
    // A step's state is "pending", "running", "done", "failed" or "needsAction".
    QList<PrivateStepValue> steps() const;
    // A button's action is a number for act().
    QList<PrivateButtonValue> buttons() const;
    QString note() const;
    QString ready() const;
    QString ollamaNote() const;

    Q_INVOKABLE void chooseWriter(const QString& id);
    Q_INVOKABLE void start();
    Q_INVOKABLE void act(int action);

signals:
    void changed();

private:
    AISetupModel& model_;
    PrivateAISetupRunner& runner_;
    Desktop& desktop_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
