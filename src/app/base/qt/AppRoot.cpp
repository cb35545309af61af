#include "app/base/qt/AppRoot.h"

#include <QJSEngine>

namespace nolt {

namespace {
AppRoot* instance = nullptr;
}

AppRoot::AppRoot(Facades facades, QObject* parent) : QObject(parent), facades_(facades) {}

void AppRoot::setInstance(AppRoot* root) { instance = root; }

AppRoot* AppRoot::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT_X(instance != nullptr, "AppRoot::create", "AppRoot::setInstance must come before the views load");
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

}  // namespace nolt
