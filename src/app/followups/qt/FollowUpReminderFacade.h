// The QML face of the Reminders copy sheet (App.reviewedFollowUps.reminder): shown while an
// item's copy is previewed; follows the exporter's receipts and busy tokens, so its title and
// action read "Check…" once a copy exists and "Checking…" while an attempt runs.
//
// Threads: the main thread. Everything in Services must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

#include "app/base/Subscriptions.h"
#include "app/followups/FollowUpReminderPreview.h"
#include "core/text/DateFormatter.h"

namespace nolt {

class FollowUpReminderFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.reviewedFollowUps.reminder.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString statement READ statement NOTIFY changed)
    Q_PROPERTY(QString owner READ owner NOTIFY changed)
    Q_PROPERTY(QString waitingOn READ waitingOn NOTIFY changed)
    Q_PROPERTY(QString due READ due NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(QString destination READ destination CONSTANT)
    Q_PROPERTY(QString separate READ separate CONSTANT)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)

public:
    using MakePreview = std::function<std::unique_ptr<FollowUpReminderPreview>(ReviewedFollowUps::Item item)>;

    FollowUpReminderFacade(MakePreview make, const FollowUpReminderExport& exporter, QObject* parent = nullptr);

    void open(ReviewedFollowUps::Item item);
    // Closes the sheet unless an attempt is running.
    Q_INVOKABLE void close();
    Q_INVOKABLE void add();

    bool shown() const { return preview_ != nullptr; }
    QString title() const;
    QString statement() const;
    QString owner() const;
    QString waitingOn() const;
    QString due() const;
    QString status() const;
    QString source() const;
    QString destination() const;
    QString separate() const;
    QString result() const;
    QString error() const;
    bool busy() const { return preview_ && preview_->busy(); }
    bool done() const { return preview_ && preview_->result(); }
    QString actionLabel() const;

signals:
    void changed();

private:
    MakePreview make_;
    DateFormatter dates_;
    std::unique_ptr<FollowUpReminderPreview> preview_;
    Subscription previewChanged_;
    Subscriptions exporterChanged_;
};

}  // namespace nolt
