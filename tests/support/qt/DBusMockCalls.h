// Reads and drives a python3-dbusmock object from a test: the calls it received (GetMethodCalls)
// and signals it sends (EmitSignal), over the session bus.
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

namespace nolt::test {

class DBusMock {
public:
    DBusMock(QString service, QString path) : service_(std::move(service)), path_(std::move(path)) {}

    // The arguments of each call of `method`, oldest first.
    QList<QVariantList> calls(const QString& method) const {
        const QDBusMessage reply = mock(QStringLiteral("GetMethodCalls"), {method});
        QList<QVariantList> result;
        if (reply.type() != QDBusMessage::ReplyMessage) return result;
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            qulonglong time = 0;
            QVariantList arguments;
            list.beginStructure();
            list >> time >> arguments;
            list.endStructure();
            result.push_back(arguments);
        }
        list.endArray();
        return result;
    }

    // Emits `name` of `interface` with `signature` and `arguments` from the mock's object.
    bool emitSignal(const QString& interface, const QString& name, const QString& signature,
                    const QVariantList& arguments) const {
        return mock(QStringLiteral("EmitSignal"), {interface, name, signature, QVariant::fromValue(arguments)})
                   .type() == QDBusMessage::ReplyMessage;
    }

private:
    QDBusMessage mock(const QString& method, const QVariantList& arguments) const {
        QDBusMessage message =
            QDBusMessage::createMethodCall(service_, path_, QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message);
    }

    QString service_;
    QString path_;
};

}  // namespace nolt::test
