// The QML face of the prompt center: the question on screen (an alert's title, message and
// buttons, or a file panel's kind, folder, suggested name and filters) and the ways to settle
// it. Every property changes together, with currentChanged(), when the next question comes up.
// Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/base/Subscription.h"

namespace nolt {

class PendingQuestion;
class PromptCenter;

class PromptCenterFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.prompts.")
    Q_PROPERTY(bool active READ active NOTIFY currentChanged)
    // "alert", "openFile", "openFiles", "saveFile" or "chooseFolder"; empty when none.
    Q_PROPERTY(QString kind READ kind NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(QStringList buttonLabels READ buttonLabels NOTIFY currentChanged)
    // Per button: "normal", "primary" (Return), "cancel" (Escape) or "destructive".
    Q_PROPERTY(QStringList buttonRoles READ buttonRoles NOTIFY currentChanged)
    Q_PROPERTY(QUrl directory READ directory NOTIFY currentChanged)
    Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY currentChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY currentChanged)

public:
    // `center` must outlive the facade.
    explicit PromptCenterFacade(PromptCenter& center, QObject* parent = nullptr);
    ~PromptCenterFacade() override;

    bool active() const { return current_ != nullptr; }
    QString kind() const;
    QString title() const;
    QString message() const;
    QStringList buttonLabels() const;
    QStringList buttonRoles() const;
    QUrl directory() const;
    QString suggestedName() const;
    QStringList nameFilters() const;

    // The alert's button at `index` was chosen.
    Q_INVOKABLE void choose(int index);
    // The panel chose these files or this folder (local file URLs).
    Q_INVOKABLE void chooseFiles(const QList<QUrl>& files);
    // Closed without a choice: the asking task gets its fallback.
    Q_INVOKABLE void dismiss();

signals:
    void currentChanged();

private:
    std::shared_ptr<PendingQuestion> current_;
    Subscription subscription_;
};

}  // namespace nolt
