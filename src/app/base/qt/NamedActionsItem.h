// An item that offers assistive technology actions of its own besides the standard press:
// the named actions in `actionNames` ("Play passage", ...), which a screen reader lists and
// performs like any other; performing one emits actionTriggered(name). Its name, description,
// role and states are the item's Accessible attached properties, as for any item; its press
// action is the attached Accessible.onPressAction. Its children stay hidden from assistive
// technology: it is one element.
//
// Threads: the main (GUI) thread.
#pragma once

#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace nolt {

class NamedActionsItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList actionNames READ actionNames WRITE setActionNames NOTIFY actionNamesChanged)

public:
    explicit NamedActionsItem(QQuickItem* parent = nullptr);

    QStringList actionNames() const { return actionNames_; }
    void setActionNames(const QStringList& names);

signals:
    void actionNamesChanged();
    void actionTriggered(const QString& name);

private:
    QStringList actionNames_;
};

}  // namespace nolt
