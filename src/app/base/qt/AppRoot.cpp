/*
 * Holds the root in one file-wide pointer that create() hands to the engine, and mutes the facades
 * by walking the root's properties through the meta-object system.
 */
#include "app/base/qt/AppRoot.h"

#include <QJSEngine>
#include <QMetaProperty>

#include "app/base/qt/QtString.h"
#include "core/text/OutsideText.h"

namespace nolt {

namespace {
AppRoot* instance = nullptr;
}

AppRoot::AppRoot(Facades facades, QObject* parent) : QObject(parent), facades_(facades) {}

void AppRoot::silence() {
    // Every facade is one of the root's properties (a derived root's too).
    const QMetaObject* meta = metaObject();
    // The dynamic meta-object includes a derived root's properties, and the offset skips those
    // inherited from QObject.
    for (int index = staticMetaObject.propertyOffset(); index < meta->propertyCount(); ++index) {
        QObject* facade = meta->property(index).read(this).value<QObject*>();
        if (!facade) continue;
        facade->blockSignals(true);
        // Blocking a parent does not block its children, so the recursive search reaches nested
        // ones; objects added later still signal.
        for (QObject* owned : facade->findChildren<QObject*>()) owned->blockSignals(true);
    }
}

void AppRoot::setInstance(AppRoot* root) { instance = root; }

AppRoot* AppRoot::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT_X(instance != nullptr, "AppRoot::create", "AppRoot::setInstance must come before the views load");
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

QString AppRoot::isolated(const QString& name) const { return qtString(OutsideText::isolated(plainString(name))); }

}  // namespace nolt
