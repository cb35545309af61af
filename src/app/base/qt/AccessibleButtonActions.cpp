#include "AccessibleButtonActions.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace nolt {

namespace {

constexpr const char* buttonClass = "QQuickAbstractButton";
// A drop-down list: Space opens its list, whose entries are buttons in turn.
constexpr const char* listClass = "QQuickComboBox";
constexpr const char* attachedClass = "QQuickAccessibleAttached";

bool isButton(const QObject* object) {
    for (const QMetaObject* type = object->metaObject(); type != nullptr; type = type->superClass()) {
        if (qstrcmp(type->className(), buttonClass) == 0 || qstrcmp(type->className(), listClass) == 0) return true;
    }
    return false;
}

QObject* accessibleAttached(QObject* button) {
    for (QObject* child : button->children()) {
        if (qstrcmp(child->metaObject()->className(), attachedClass) == 0) return child;
    }
    return nullptr;
}

AccessibleButtonActions& relay() {
    static AccessibleButtonActions actions;
    return actions;
}

// Asked for each object whose accessibility interface is made, before Qt Quick's own factory:
// it relays a button's actions and leaves making the interface to Qt Quick. Qt Quick makes a
// button's interface when the button's Accessible object announces it, so that object exists.
QAccessibleInterface* relayButtonActions(const QString&, QObject* object) {
    if (!isButton(object)) return nullptr;
    if (QObject* attached = accessibleAttached(object)) {
        QObject::connect(attached, SIGNAL(pressAction()), &relay(), SLOT(press()), Qt::UniqueConnection);
        QObject::connect(attached, SIGNAL(toggleAction()), &relay(), SLOT(press()), Qt::UniqueConnection);
    }
    return nullptr;
}

}  // namespace

void AccessibleButtonActions::install(QQmlEngine& engine) {
    // Qt asks the factory installed last first, and Qt Quick and its controls install theirs
    // when a view first imports them: import them now, so that this one comes after them.
    QQmlComponent imports(&engine);
    imports.setData("import QtQuick\nimport QtQuick.Controls\nQtObject {}", QUrl());
    const std::unique_ptr<QObject> created(imports.create());
    QAccessible::removeFactory(relayButtonActions);
    QAccessible::installFactory(relayButtonActions);
}

// What Space on the focused button does, as the button's own keyboard handling does it.
void AccessibleButtonActions::press() {
    auto* button = qobject_cast<QQuickItem*>(sender()->parent());
    if (button == nullptr || !button->isEnabled() || !button->isVisible()) return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &up);
}

}  // namespace nolt
