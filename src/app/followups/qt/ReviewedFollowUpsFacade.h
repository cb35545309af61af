// The QML face of the "Reviewed follow-ups" window (App.reviewedFollowUps): the pending or
// completed confirmed actions of the whole library, searched, each with its check box, plan,
// Reminders copy, "Listen to source" and "Open meeting", and the visible list copied as text.
// The list is computed again whenever the library, the search, the status or the receipts
// change: the notes are parsed on the workers (ReviewedFollowUpsWork) and the rows change when
// the newest computation is back, asking about each recording's file once per computation.
//
// Threads: the main thread. Everything in Services must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

#include "app/base/Clipboard.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/followups/FollowUpReminderExport.h"
#include "app/followups/FollowUpSheets.h"
#include "app/followups/ReviewedFollowUps.h"
#include "app/followups/ReviewedFollowUpsWork.h"
#include "app/followups/qt/FollowUpRowValue.h"
#include "app/people/MeetingOpener.h"
#include "app/people/PassagePlayer.h"
#include "core/text/DateFormatter.h"

namespace nolt {

class FollowUpPlanFacade;
class FollowUpReminderFacade;
class MainLoop;
class MeetingStore;
class ThreadPool;

class ReviewedFollowUpsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.reviewedFollowUps.")
    Q_MOC_INCLUDE("app/followups/qt/FollowUpPlanFacade.h")
    Q_MOC_INCLUDE("app/followups/qt/FollowUpReminderFacade.h")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool completed READ completed WRITE setCompleted NOTIFY changed)
    Q_PROPERTY(QList<nolt::FollowUpRowValue> rows READ rows NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
    Q_PROPERTY(QString copyLabel READ copyLabel NOTIFY changed)
    Q_PROPERTY(nolt::FollowUpPlanFacade* plan READ plan CONSTANT)
    Q_PROPERTY(nolt::FollowUpReminderFacade* reminder READ reminder CONSTANT)

public:
    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        MeetingStore& store;
        const FollowUpReminderExport& exporter;
        // The window shows the sheet.
        const Published<bool>& showing;
        // Whether a follow-up's passage is still saved, and playing it.
        PassagePlayer& audio;
        // Opens a follow-up's meeting at its passage.
        MeetingOpener& opener;
        Clipboard& clipboard;
        FollowUpSheets& sheets;
        FollowUpPlanFacade& plan;
        FollowUpReminderFacade& reminder;
        // How the search folds text; dates follow the person's date locale (DateFormatter::forUse).
        std::string locale;
    };

    explicit ReviewedFollowUpsFacade(Services services, QObject* parent = nullptr);

    bool shown() const { return services_.showing.get(); }
    QString query() const;
    void setQuery(const QString& query);
    bool completed() const { return completed_; }
    void setCompleted(bool completed);
    QList<FollowUpRowValue> rows() const;
    QString emptyTitle() const;
    QString emptyHint() const;
    QString footer() const;
    QString copyLabel() const;
    FollowUpPlanFacade* plan() const { return &services_.plan; }
    FollowUpReminderFacade* reminder() const { return &services_.reminder; }

    Q_INVOKABLE void setItemCompleted(int index, bool completed);
    Q_INVOKABLE void planItem(int index);
    Q_INVOKABLE void remindItem(int index);
    Q_INVOKABLE void listen(int index);
    Q_INVOKABLE void openMeeting(int index);
    Q_INVOKABLE void copyVisible();
    Q_INVOKABLE void done();

signals:
    void changed();

private:
    void recompute();
    const ReviewedFollowUps::Item* at(int index) const;

    Services services_;
    DateFormatter dates_;
    std::string query_;
    bool completed_ = false;
    bool copied_ = false;
    std::vector<ReviewedFollowUps::Item> items_;
    Subscriptions subscriptions_;
    // Last, so that no computation publishes into a facade going away.
    ReviewedFollowUpsWork work_;
};

}  // namespace nolt
