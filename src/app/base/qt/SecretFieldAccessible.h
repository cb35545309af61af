// What assistive technology meets for a field that takes a secret (an API key): a password text
// field with the name a person reads, which takes the focus, shows its caret and selection and
// reads as the dots the window shows. Qt Quick 6.4 gives a password-mode TextField no name, and
// its text interface and its text change events carry the secret itself to every reader of the
// accessibility bus; this interface and the relay of the field's events never do. Declared inside
// the field:
//   TextField { echoMode: TextInput.Password; SecretFieldAccessible { name: "OpenAI API key" } }
// Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace nolt {

class SecretFieldAccessible : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit SecretFieldAccessible(QObject* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);

    void classBegin() override {}
    // Takes over the field's accessibility interface, made as Qt Quick's before the field was
    // known to hold a secret.
    void componentComplete() override;

    // The declaration inside `field`, or none.
    static SecretFieldAccessible* of(const QObject* field);

signals:
    void nameChanged();

private:
    QString name_;
    QPointer<QQuickItem> field_;
};

}  // namespace nolt
