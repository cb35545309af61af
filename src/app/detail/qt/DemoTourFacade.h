// The demo banner's and the demo tour card's QML face (App.meetingDetail.demoTour): for the
// selected meeting, whether it shows the banner or a card, the card's texts, step action and
// buttons, and what each button does. Every property changes with changed(), on any change of
// the onboarding record or of the selection.
//
// Threads: the main thread. The tour's services must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "app/base/Subscriptions.h"
#include "app/detail/DemoTour.h"

namespace nolt {

class DemoTourFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingDetail.demoTour.")
    Q_PROPERTY(bool banner READ banner NOTIFY changed)
    Q_PROPERTY(bool tour READ tour NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString counter READ counter NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    // Empty on a card without one.
    Q_PROPERTY(QString stepAction READ stepAction NOTIFY changed)
    Q_PROPERTY(QString stepSymbol READ stepSymbol NOTIFY changed)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY changed)
    Q_PROPERTY(bool showsNext READ showsNext NOTIFY changed)
    Q_PROPERTY(bool showsFinish READ showsFinish NOTIFY changed)
    Q_PROPERTY(bool showsReceipt READ showsReceipt NOTIFY changed)
    Q_PROPERTY(QString bannerLead READ bannerLead CONSTANT)
    Q_PROPERTY(QString bannerText READ bannerText CONSTANT)
    Q_PROPERTY(QString receiptTitle READ receiptTitle CONSTANT)
    Q_PROPERTY(QString receiptStatus READ receiptStatus CONSTANT)
    Q_PROPERTY(QString receiptLengths READ receiptLengths CONSTANT)

public:
    DemoTourFacade(MeetingDetailServices& services, MeetingDetailActions& actions, OnboardingController& onboarding,
                   QObject* parent = nullptr);

    bool banner() const;
    bool tour() const { return card().has_value(); }
    QString title() const;
    QString body() const;
    QString counter() const;
    QString label() const;
    QString stepAction() const;
    QString stepSymbol() const;
    bool showsBack() const;
    bool showsNext() const;
    bool showsFinish() const;
    bool showsReceipt() const;
    QString bannerLead() const;
    QString bannerText() const;
    QString receiptTitle() const;
    QString receiptStatus() const;
    QString receiptLengths() const;

    Q_INVOKABLE void takeTour() { tour_.takeTour(); }
    Q_INVOKABLE void deleteDemo();
    Q_INVOKABLE void performStepAction();
    Q_INVOKABLE void back() { tour_.back(); }
    Q_INVOKABLE void next();
    Q_INVOKABLE void skip() { tour_.skip(); }
    Q_INVOKABLE void setUpRecording() { tour_.setUpRecording(); }

signals:
    void changed();

private:
    std::optional<UUID> selected() const { return store_.selectedID().get(); }
    std::optional<DemoTourCard> card() const;

    MeetingStore& store_;
    DemoTour tour_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
