#include "NamedActionsItem.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>

namespace nolt {

namespace {

// The item's Accessible attached object (Qt Quick makes it a child of the item once the view
// sets one of its properties); null when the view set none.
QObject* accessibleAttached(const QQuickItem& item) {
    for (QObject* child : item.children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
    }
    return nullptr;
}

// The item as assistive technology sees it. Qt Quick's own interface for items knows only the
// standard actions, so this one stands in for it and reads the attached properties by name.
class NamedActionsAccessible final : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit NamedActionsAccessible(NamedActionsItem* item) : QAccessibleObject(item) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }

    QWindow* window() const override { return item()->window(); }

    // The nearest ancestor that assistive technology sees, else the window.
    QAccessibleInterface* parent() const override {
        QQuickWindow* window = item()->window();
        for (QQuickItem* above = item()->parentItem(); above; above = above->parentItem()) {
            if (window && above == window->contentItem()) break;
            if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(above)) return found;
        }
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QRect rect() const override {
        const QQuickItem* shown = item();
        if (!shown->window()) return {};
        const QRectF scene = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        return QRect(shown->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QString text(QAccessible::Text kind) const override {
        const QObject* attached = accessibleAttached(*item());
        if (!attached) return {};
        if (kind == QAccessible::Name) return attached->property("name").toString();
        if (kind == QAccessible::Description) return attached->property("description").toString();
        return {};
    }

    QAccessible::Role role() const override {
        const QObject* attached = accessibleAttached(*item());
        return attached ? static_cast<QAccessible::Role>(attached->property("role").toInt()) : QAccessible::NoRole;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        const QQuickItem* shown = item();
        state.invisible = !shown->isVisible();
        state.disabled = !shown->isEnabled();
        state.focusable = shown->activeFocusOnTab();
        state.focused = shown->hasActiveFocus();
        if (const QObject* attached = accessibleAttached(*shown)) {
            state.selectable = attached->property("selectable").toBool();
            state.selected = attached->property("selected").toBool();
        }
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + item()->actionNames(); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (QObject* attached = accessibleAttached(*item())) QMetaObject::invokeMethod(attached, "pressAction");
            return;
        }
        if (item()->actionNames().contains(name)) emit item()->actionTriggered(name);
    }

private:
    NamedActionsItem* item() const { return static_cast<NamedActionsItem*>(object()); }
};

QAccessibleInterface* namedActionsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(NamedActionsItem::staticMetaObject.className())) {
        return new NamedActionsAccessible(static_cast<NamedActionsItem*>(object));
    }
    return nullptr;
}

}  // namespace

NamedActionsItem::NamedActionsItem(QQuickItem* parent) : QQuickItem(parent) {
    // Found by its own class name, before the lookup reaches Qt Quick's factory for items.
    static const bool installed = [] {
        QAccessible::installFactory(namedActionsFactory);
        return true;
    }();
    (void)installed;
}

void NamedActionsItem::setActionNames(const QStringList& names) {
    if (names == actionNames_) return;
    actionNames_ = names;
    emit actionNamesChanged();
}

}  // namespace nolt
