// The QML face of the "Follow-up draft" sheet (App.followUpDraft): each time it is shown, the
// draft of the selected meeting is built once; the person edits it and copies it as typed.
//
// Threads: the main thread. Everything in Services must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

#include "app/base/Clipboard.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/followups/FollowUpSheets.h"
#include "app/followups/ReviewedFollowUps.h"
#include "app/people/PassagePlayer.h"

namespace nolt {

class MeetingStore;

class FollowUpDraftFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.followUpDraft.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(bool canCopy READ canCopy NOTIFY changed)

public:
    struct Services {
        // The draft is of the store's selected meeting.
        const MeetingStore& store;
        // The window shows the sheet.
        const Published<bool>& showing;
        // Whether a statement's passage is still saved.
        const PassagePlayer& audio;
        Clipboard& clipboard;
        FollowUpSheets& sheets;
    };

    explicit FollowUpDraftFacade(Services services, QObject* parent = nullptr);

    bool shown() const { return services_.showing.get(); }
    QString draft() const { return draft_; }
    void setDraft(const QString& draft);
    bool copied() const { return copied_; }
    bool canCopy() const { return !draft_.trimmed().isEmpty(); }

    Q_INVOKABLE void copy();
    Q_INVOKABLE void done() { services_.sheets.dismissFollowUpDraft(); }

signals:
    void changed();

private:
    Services services_;
    QString draft_;
    bool copied_ = false;
    Subscription shownChanged_;
};

}  // namespace nolt
