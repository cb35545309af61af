// The QML face of the "Plan the follow-up" sheet (App.reviewedFollowUps.plan): shown while an
// item is being planned; its fields edit the sheet, "Save plan" saves or says why not.
//
// Threads: the main thread. Everything in Services must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/followups/FollowUpDetailsSheet.h"

namespace nolt {

class FollowUpPlanFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.reviewedFollowUps.plan.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString statement READ statement NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(QString owner READ owner WRITE setOwner NOTIFY changed)
    Q_PROPERTY(QString waitingOn READ waitingOn WRITE setWaitingOn NOTIFY changed)
    Q_PROPERTY(bool hasDueDay READ hasDueDay WRITE setHasDueDay NOTIFY changed)
    Q_PROPERTY(QString dueDay READ dueDay WRITE setDueDay NOTIFY changed)
    Q_PROPERTY(bool unreadableWarning READ unreadableWarning NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    // A sheet for the item that calls `dismiss` to close itself.
    using MakeSheet = std::function<std::unique_ptr<FollowUpDetailsSheet>(ReviewedFollowUps::Item item,
                                                                          std::function<void()> dismiss)>;

    explicit FollowUpPlanFacade(MakeSheet make, QObject* parent = nullptr) : QObject(parent), make_(std::move(make)) {}

    void open(ReviewedFollowUps::Item item);
    Q_INVOKABLE void close();

    bool shown() const { return sheet_ != nullptr; }
    QString statement() const;
    QString source() const;
    QString owner() const;
    void setOwner(const QString& owner);
    QString waitingOn() const;
    void setWaitingOn(const QString& waitingOn);
    bool hasDueDay() const { return sheet_ && sheet_->hasDueDay; }
    void setHasDueDay(bool on);
    QString dueDay() const;
    void setDueDay(const QString& day);
    bool unreadableWarning() const { return sheet_ && sheet_->showsUnreadableWarning(); }
    QString error() const;

    Q_INVOKABLE void save();

signals:
    void changed();

private:
    MakeSheet make_;
    std::unique_ptr<FollowUpDetailsSheet> sheet_;
    // The sheet asked to close while it was saving; it goes once the save returns.
    bool closing_ = false;
};

}  // namespace nolt
