// Every kind of button the views use, and a drop-down list, answers the accessibility actions a
// screen reader performs through the control's accessibility interface (what Qt's AT-SPI bridge
// calls), as Space on the focused control does; a disabled button does nothing.
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "app/base/qt/AccessibleButtonActions.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// Qt Test calls the function ending in _data first and then runs the test once for each row it
// added. A new kind of control therefore needs just a new row holding its QML text, the action to
// perform, and the expected click count and checked state.
class AccessibleButtonActionsTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Installing twice on one engine must not double the effect: the rows that expect exactly
        // one click run with both calls made.
        AccessibleButtonActions::install(engine_);
        AccessibleButtonActions::install(engine_);
    }

    void actionsDoWhatAClickDoes_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("checked");
        // Each control counts its clicks (or its action's triggers) in "clicks". It is named, as
        // every control is once a screen reader runs (offscreen, no bridge makes them accessible).
        const QByteArray counted =
            " property int clicks: 0; onClicked: ++clicks; text: \"Go\"; Accessible.name: text }";
        QTest::newRow("push button") << "Button {" + counted << QAccessibleActionInterface::pressAction() << 1 << false;
        QTest::newRow("disabled push button")
            << "Button { enabled: false;" + counted << QAccessibleActionInterface::pressAction() << 0 << false;
        QTest::newRow("tool button") << "ToolButton {" + counted << QAccessibleActionInterface::pressAction() << 1
                                     << false;
        QTest::newRow("check box toggled")
            << "CheckBox {" + counted << QAccessibleActionInterface::toggleAction() << 1 << true;
        QTest::newRow("check box pressed")
            << "CheckBox {" + counted << QAccessibleActionInterface::pressAction() << 1 << true;
        QTest::newRow("switch") << "Switch {" + counted << QAccessibleActionInterface::toggleAction() << 1 << true;
        QTest::newRow("delegate") << "ItemDelegate { Accessible.role: Accessible.Button;" + counted
                                  << QAccessibleActionInterface::pressAction() << 1 << false;
        QTest::newRow("app link") << "LinkButton {" + counted << QAccessibleActionInterface::pressAction() << 1
                                  << false;
        // A drop-down list counts the openings of its list.
        QTest::newRow("drop-down list")
            << QByteArray(
                   "ComboBox { id: list; property int clicks: 0; model: [\"One\", \"Two\"]; Accessible.name: \"Go\";"
                   " Connections { target: list.popup; function onAboutToShow() { ++list.clicks } } }")
            << QAccessibleActionInterface::pressAction() << 1 << false;
        QTest::newRow("menu entry with an action")
            << QByteArray(
                   "MenuItem { id: entry; property int clicks: 0; Accessible.name: text;"
                   " action: Action { text: \"Go\"; onTriggered: ++entry.clicks } }")
            << QAccessibleActionInterface::pressAction() << 1 << false;
    }

    void actionsDoWhatAClickDoes() {
        QFETCH(QByteArray, control);
        QFETCH(QString, action);
        QFETCH(int, clicks);
        QFETCH(bool, checked);
        // Declared before the created item, so the window is destroyed after it.
        QQuickWindow window;
        QQmlComponent component(&engine_);
        // The row's text is just the control itself, so the imports it needs are put in front
        // before the engine compiles it.
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Nolt\n" + control, QUrl());
        const std::unique_ptr<QObject> created(component.create());
        QVERIFY2(created != nullptr, qPrintable(component.errorString()));
        auto* item = qobject_cast<QQuickItem*>(created.get());
        // This sets the visual parent and not the owner, so the unique_ptr still deletes the item.
        // The drop-down list needs it, since a popup cannot open for an item that is in no window.
        item->setParentItem(window.contentItem());

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        QVERIFY(accessible != nullptr);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        QVERIFY(actions != nullptr);
        // doAction returns nothing, so an action the control does not offer could pass unnoticed,
        // above all in the disabled row, where zero clicks are expected. That row too must list
        // the action by name.
        QVERIFY2(actions->actionNames().contains(action), qPrintable(actions->actionNames().join(u',')));
        actions->doAction(action);

        // Read straight after doAction with no event processing between, so the click must happen
        // within the call.
        QCOMPARE(item->property("clicks").toInt(), clicks);
        // A control without a checkable property yields an invalid variant, which reads as false.
        // The checked column is thus compared for the check boxes and the switch, and ignored for
        // the drop-down list and plain buttons.
        if (item->property("checkable").toBool()) QCOMPARE(item->property("checked").toBool(), checked);
    }

private:
    // Shared by all rows and set up once in initTestCase, so it outlives the components and items
    // each row creates.
    QQmlEngine engine_;
};

NOLT_QT_TEST(AccessibleButtonActionsTests)

#include "AccessibleButtonActionsTests.moc"
