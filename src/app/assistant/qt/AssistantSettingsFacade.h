// The QML face of the Assistant tab's sections: the allow-changes switch with its caption, the
// recent changes by assistants with "Undo", and the setup sheet's face. Main thread; the
// request service and the setup face must outlive it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/assistant/qt/AssistantChangeValue.h"
#include "app/base/Subscriptions.h"

namespace nolt {

class AssistantRequestService;
class AssistantSetupFacade;
class MeetingStore;
class NotesReadyHookFacade;

class AssistantSettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.assistant.")
    Q_MOC_INCLUDE("AssistantSetupFacade.h")
    Q_MOC_INCLUDE("NotesReadyHookFacade.h")
    Q_PROPERTY(bool allowsChanges READ allowsChanges WRITE setAllowsChanges NOTIFY changed)
    Q_PROPERTY(QString allowCaption READ allowCaption NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QList<nolt::AssistantChangeValue> changes READ changes NOTIFY changed)
    Q_PROPERTY(nolt::AssistantSetupFacade* setup READ setup CONSTANT)
    // The notes-ready script's section; null leaves it out.
    Q_PROPERTY(nolt::NotesReadyHookFacade* hooks READ hooks CONSTANT)

public:
    AssistantSettingsFacade(AssistantRequestService& requests, const MeetingStore& store, AssistantSetupFacade& setup,
                            NotesReadyHookFacade* hooks, QObject* parent = nullptr);

    bool allowsChanges() const;
    void setAllowsChanges(bool allow);
    QString allowCaption() const;
    QString emptyText() const;
    QList<AssistantChangeValue> changes() const;
    AssistantSetupFacade* setup() const { return &setup_; }
    NotesReadyHookFacade* hooks() const { return hooks_; }

    Q_INVOKABLE void undo(const QString& id);

signals:
    void changed();

private:
    AssistantRequestService& requests_;
    AssistantSetupFacade& setup_;
    NotesReadyHookFacade* hooks_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
