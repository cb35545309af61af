/*
 * Gives a marked text field an accessibility interface of its own in place of Qt Quick's. A
 * SecretFieldAccessible child object marks the field and holds its name; the factory looks for
 * that child and returns null for other objects, which leaves them to the next factory. The
 * interface stores no copy of the field's state but reads properties by name at each call, and its
 * text comes from displayText. componentComplete() installs the factory and replaces an interface
 * that was made for the field too early.
 */
#include "SecretFieldAccessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

namespace nolt {

namespace {

// The field as assistive technology meets it; every text it gives is what the window shows.
class SecretFieldInterface : public QAccessibleObject,
                             public QAccessibleTextInterface,
                             public QAccessibleActionInterface {
public:
    explicit SecretFieldInterface(QQuickItem* field) : QAccessibleObject(field) {}

    // The cast holds because the constructor accepts only a QQuickItem.
    QQuickItem* field() const { return static_cast<QQuickItem*>(object()); }
    // The dots the field shows in place of the secret.
    QString shown() const { return field()->property("displayText").toString(); }

    QWindow* window() const override { return field()->window(); }

    // The nearest item around the field that assistive technology meets, as for any item.
    QAccessibleInterface* parent() const override {
        QQuickWindow* window = field()->window();
        // Ancestors without an interface, such as plain layout items, are skipped. The walk ends
        // at the window's content item, and the window itself then becomes the parent. The result
        // is null when the field is in no window and no ancestor has an interface.
        for (QQuickItem* up = field()->parentItem(); up != nullptr; up = up->parentItem()) {
            if (window != nullptr && up == window->contentItem()) break;
            if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(up)) return found;
        }
        return window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }
    // The field is a leaf: items inside it are not reported as children.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                if (const SecretFieldAccessible* declared = SecretFieldAccessible::of(field())) return declared->name();
                return {};
            // The placeholder serves as the description. Other kinds, Value among them, give an
            // empty string, so the dots are read through the text interface alone.
            case QAccessible::Description: return field()->property("placeholderText").toString();
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (field()->window() == nullptr) return {};
        // Scene coordinates are the window's own, so mapping the corner through the window gives
        // screen coordinates. A 100 by 30 field at (10, 20) in a window whose content starts at
        // (200, 300) on screen gives (210, 320), 100 by 30.
        const QRectF scene = field()->mapRectToScene(QRectF(0, 0, field()->width(), field()->height()));
        return QRect(field()->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        // Active focus, not the focus property, which can also be true inside a focus scope that
        // is not active.
        state.focused = field()->hasActiveFocus();
        state.editable = true;
        state.passwordEdit = true;
        state.selectableText = true;
        state.readOnly = field()->property("readOnly").toBool();
        state.disabled = !field()->isEnabled();
        // The null test must precede the last one, which dereferences the window.
        state.invisible = !field()->isVisible() || field()->window() == nullptr || !field()->window()->isVisible();
        return state;
    }

    // The casts matter: with several base classes each base sits at its own address, and the
    // caller reinterprets the returned void pointer as the requested type.
    // QAccessibleEditableTextInterface is not offered.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    void selection(int index, int* start, int* end) const override {
        // There is at most one selection, at index 0. A start of 2 and an end of 5 give 2 and 5;
        // an empty selection or another index gives 0 and 0.
        const int from = field()->property("selectionStart").toInt();
        const int to = field()->property("selectionEnd").toInt();
        *start = index == 0 && from != to ? from : 0;
        *end = index == 0 && from != to ? to : 0;
    }
    int selectionCount() const override {
        return field()->property("selectionStart").toInt() != field()->property("selectionEnd").toInt() ? 1 : 0;
    }
    // Replaces the selection there is, since the field holds just one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { QMetaObject::invokeMethod(field(), "deselect"); }
    void setSelection(int, int start, int end) override {
        // Called by name through the meta-object, so the field must have an invokable select(int,
        // int); without one the call does nothing.
        QMetaObject::invokeMethod(field(), "select", Q_ARG(int, start), Q_ARG(int, end));
    }
    int cursorPosition() const override { return field()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override { field()->setProperty("cursorPosition", position); }
    // The end is exclusive: from four dots, 1 to 3 gives two dots.
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    // Counts the shown text, so that offsets agree with text(start, end).
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int offset) const override {
        QRectF local;
        // The rectangle comes back in the field's coordinates and is mapped to the screen below.
        // If the call fails, it stays empty at the field's top left corner.
        QMetaObject::invokeMethod(field(), "positionToRectangle", Q_RETURN_ARG(QRectF, local), Q_ARG(int, offset));
        return QRect(field()->mapToGlobal(local.topLeft()).toPoint(), local.size().toSize());
    }
    // Qt Quick offers no C++ call from a point to a position in the field.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        // Start and end both equal the offset, an empty run, so no formatting is reported.
        return {};
    }

    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& name) override {
        // Also makes the enclosing focus scopes active, which setting focus on the field alone
        // would not do. Other action names are ignored.
        if (name == setFocusAction()) field()->forceActiveFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* secretFieldInterface(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    // The child must exist by the time Qt asks; a field asked about earlier gets another factory's
    // interface. Qt's accessibility cache owns the object returned here.
    if (item == nullptr || SecretFieldAccessible::of(item) == nullptr) return nullptr;
    return new SecretFieldInterface(item);
}

}  // namespace

SecretFieldAccessible::SecretFieldAccessible(QObject* parent) : QObject(parent) {}

void SecretFieldAccessible::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    emit nameChanged();
    // Until componentComplete() has set field_, a name is only stored; text() reads it on demand,
    // so no event is needed.
    if (field_ != nullptr) {
        QAccessibleEvent changed(field_.data(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// Looks at direct children only and takes the first match. The field must not be null.
SecretFieldAccessible* SecretFieldAccessible::of(const QObject* field) {
    for (QObject* child : field->children()) {
        if (auto* declared = qobject_cast<SecretFieldAccessible*>(child)) return declared;
    }
    return nullptr;
}

void SecretFieldAccessible::componentComplete() {
    field_ = qobject_cast<QQuickItem*>(parent());
    // Without an item as parent there is nothing to describe, and field_ stays null, so setName()
    // raises no accessibility event.
    if (field_ == nullptr) return;
    // Asked before Qt Quick's factory, which is installed by the time a view is made.
    static const bool installed = [] {
        QAccessible::installFactory(secretFieldInterface);
        return true;
    }();
    (void)installed;
    // Returns before the query below, which would create an interface that nobody reads. One asked
    // for later comes from the factory installed above.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(field_.data());
    // An interface of another type was made before the factory or this child existed. Qt caches
    // interfaces per object, so it would stay in use if it were not deleted.
    if (made != nullptr && dynamic_cast<SecretFieldInterface*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        // Announces the field anew, so that assistive technology asks again and meets the new
        // interface. The pointer in made is dangling by now and must not be used.
        QAccessibleEvent created(field_.data(), QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
    }
}

}  // namespace nolt
