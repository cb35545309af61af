// The QML face of the Storage tab's "Private AI models" section over PrivateAIModelsSection:
// the downloaded note-writing models (name, size on disk, "In use" for the one that writes the
// notes), the confirmation of a deletion with its title, button and message, a failed
// deletion's sentence, where the models are kept and "Show in File Manager". The view asks for
// the list each time the section comes on screen; a change of the writing choice redraws the
// marks. Main thread; everything in Services must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/writers/PrivateAIModelsSection.h"
#include "app/writers/qt/PrivateModelRowValue.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

class MeetingStore;

class PrivateAIModelsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.privateModels.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    // In the section's order.
    Q_PROPERTY(QList<nolt::PrivateModelRowValue> rows READ rows NOTIFY changed)
    Q_PROPERTY(QString inUseText READ inUseText CONSTANT)
    Q_PROPERTY(QString deleteRowTitle READ deleteRowTitle CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    Q_PROPERTY(QString revealTitle READ revealTitle CONSTANT)
    // While a deletion awaits its confirmation: the dialog's title, button and message.
    Q_PROPERTY(bool confirming READ confirming NOTIFY changed)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY changed)
    Q_PROPERTY(QString deleteButton READ deleteButton NOTIFY changed)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY changed)

public:
    struct Services {
        LocalModelStore& models;
        const ModelRecommendations& recommendations;
        // Whose writing choice names the model in use.
        MeetingStore& store;
        // Shows the folder in the file manager.
        Desktop& desktop;
    };

    explicit PrivateAIModelsFacade(Services services, QObject* parent = nullptr);

    QString title() const { return QStringLiteral("Private AI models"); }
    QString emptyText() const;
    QList<PrivateModelRowValue> rows() const;
    QString inUseText() const { return QStringLiteral("In use"); }
    QString deleteRowTitle() const { return QStringLiteral("Delete…"); }
    QString error() const;
    QString footer() const;
    QString revealTitle() const { return QStringLiteral("Show in File Manager"); }
    bool confirming() const { return section_.pendingDelete.get().has_value(); }
    QString deleteTitle() const;
    QString deleteButton() const;
    QString deleteMessage() const;

    // Lists the models in the folder again.
    Q_INVOKABLE void refresh() { section_.refresh(); }
    // "Delete…" on the row of the model `id`.
    Q_INVOKABLE void askToDelete(const QString& id);
    // The dialog closing without deleting, and its destructive button.
    Q_INVOKABLE void dismissDelete() { section_.dismissDelete(); }
    Q_INVOKABLE void confirmDelete() { section_.confirmDelete(); }
    Q_INVOKABLE void revealFolder();

signals:
    void changed();

private:
    ModelChoice writing() const;

    Services services_;
    PrivateAIModelsSection section_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
