// A field that takes a secret reaches assistive technology as a named password field whose text
// is only the mask the window shows (Qt Quick's own interface for a password-mode field has no
// name and hands out the secret), and the name read follows the declared one.
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "support/qt/QtTestMain.h"

namespace {

// The sk- start is what the test looks for in text handed out, and the 14 characters give the
// length of the expected mask.
const QString secret = QStringLiteral("sk-test-secret");

}  // namespace

class SecretFieldAccessibleTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { engine_.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void theFieldIsNamedAndShowsOnlyItsMask() {
        QQuickWindow window;
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport Nolt\nTextField { echoMode: TextInput.Password;"
            " placeholderText: \"Paste your key\"; SecretFieldAccessible { name: \"OpenAI API key\" } }",
            QUrl());
        // The component hands over an object without a parent, so the pointer owns it. It is
        // declared after the window and is therefore destroyed before it.
        const std::unique_ptr<QObject> created(component.create());
        QVERIFY2(created != nullptr, qPrintable(component.errorString()));
        auto* field = qobject_cast<QQuickItem*>(created.get());
        // This sets the visual parent, which puts the field in the window; ownership stays with
        // the pointer above.
        field->setParentItem(window.contentItem());
        field->setProperty("text", secret);

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("OpenAI API key"));
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->state().passwordEdit);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), secret.size());
        // The mask character comes from the field itself, since it can differ between platforms
        // and styles. Here that makes 14 copies of it.
        QCOMPARE(text->text(0, text->characterCount()),
                 QString(secret.size(), field->property("passwordCharacter").toString().front()));
        // The call needs somewhere to write the line's bounds; the test looks at the returned text
        // alone.
        int start = 0;
        int end = 0;
        // The field has a single line, so the line around offset 0 would hold the whole secret if
        // this route gave it out.
        QVERIFY(!text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).contains(u"sk-"));
        QCOMPARE(accessible->text(QAccessible::Value), QString());
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Paste your key"));
        QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    }

    void aChangedNameIsTheNameRead() {
        QQuickWindow window;
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport Nolt\nTextField { echoMode: TextInput.Password;"
            " property string provider: \"OpenAI\"; SecretFieldAccessible { name: provider + \" API key\" } }",
            QUrl());
        const std::unique_ptr<QObject> created(component.create());
        QVERIFY2(created != nullptr, qPrintable(component.errorString()));
        auto* field = qobject_cast<QQuickItem*>(created.get());
        field->setParentItem(window.contentItem());
        // The interface is fetched once and used for both reads, so the second read shows that the
        // name is not fixed when the interface is made.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("OpenAI API key"));
        // The binding on provider is evaluated again within this call, so no events need
        // processing before the next read.
        field->setProperty("provider", QStringLiteral("Anthropic"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Anthropic API key"));
    }

private:
    QQmlEngine engine_;
};

NOLT_QT_TEST(SecretFieldAccessibleTests)

#include "SecretFieldAccessibleTests.moc"
