// Creates every type that the module Nolt's qmldir lists, over the app built on fakes, and fails
// on any warning or error on the way: a view that cannot be made, a binding that breaks at
// creation, a missing import. Exits with the number of failed types.
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

#include "support/app/qt/TestApp.h"

Q_IMPORT_QML_PLUGIN(NoltPlugin)

namespace {

int warnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) ++warnings;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

struct ListedType {
    QString name;
    bool singleton = false;
};

// The types of the qmldir's type lines ("Name 1.0 File.qml", "singleton Name 1.0 File.qml").
QList<ListedType> listedTypes() {
    QFile qmldir(QStringLiteral(":/qt/qml/Nolt/qmldir"));
    if (!qmldir.open(QIODevice::ReadOnly)) return {};
    QList<ListedType> types;
    static const QRegularExpression typeLine(QStringLiteral(R"(^(singleton\s+)?([A-Z]\w*)\s+\d+\.\d+\s+\S+\.qml$)"));
    for (const QByteArray& line : qmldir.readAll().split('\n')) {
        const QRegularExpressionMatch match = typeLine.match(QString::fromUtf8(line).trimmed());
        if (match.hasMatch()) types.push_back({match.captured(2), !match.captured(1).isEmpty()});
    }
    return types;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(countWarnings);
    nolt::test::TestApp fakes;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    const QList<ListedType> types = listedTypes();
    if (types.isEmpty()) {
        std::fprintf(stderr, "The module's qmldir lists no types\n");
        return 1;
    }
    // The renderer frees the textures of a destroyed window's items at its next frame in
    // another window: this one stays for the whole run and draws once after each type.
    QQuickWindow keeper;
    keeper.resize(16, 16);
    keeper.show();
    int failed = 0;
    for (const ListedType& listed : types) {
        const QString& type = listed.name;
        warnings = 0;
        QQmlComponent component(&engine);
        // A singleton is made by its first use.
        const QString source =
            listed.singleton
                ? QStringLiteral("import QtQml\nimport Nolt\nQtObject { readonly property var made: %1 }\n")
                : QStringLiteral("import Nolt\n%1 {}\n");
        component.setData(source.arg(type).toUtf8(), QUrl(QStringLiteral("smoke.qml")));
        std::unique_ptr<QObject> object(component.create());
        QCoreApplication::processEvents();
        if (!object) std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        const bool ok = object && warnings == 0;
        std::printf("%s %s\n", ok ? "PASS" : "FAIL", qPrintable(type));
        if (!ok) ++failed;
        object.reset();
        (void)keeper.grabWindow();
    }
    std::printf("%lld passed, %d failed\n", static_cast<long long>(types.size() - failed), failed);
    return failed;
}
