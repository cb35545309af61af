// The prompt host on a machine that lacks a QML module of Qt's own file panels: the engine sees
// Qt's QML modules through a mirror without Qt.labs.folderlistmodel, as on a system where its
// package is missing. Opening such a panel used to crash inside Qt; now the asking task gets
// nothing and an alert says what is missing.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QLibraryInfo>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/base/FilePanels.h"
#include "app/base/PromptCenter.h"
#include "core/async/TaskScope.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"
#include "support/app/qt/TestApp.h"
#include "support/qt/QtTestMain.h"

Q_IMPORT_QML_PLUGIN(NoltPlugin)

using namespace nolt;

namespace {

// Links every entry of `from` into `to`, except `hidden` (a path below `from`), whose folders
// on the way are made again so that their other entries stay reachable.
void mirrorWithout(const std::filesystem::path& from, const std::filesystem::path& to,
                   const std::filesystem::path& hidden) {
    std::filesystem::create_directories(to);
    const std::filesystem::path first = *hidden.begin();
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(from)) {
        const std::filesystem::path name = entry.path().filename();
        if (name != first) {
            std::filesystem::create_symlink(entry.path(), to / name);
        } else if (std::filesystem::path rest = hidden.lexically_relative(first); rest != ".") {
            mirrorWithout(entry.path(), to / name, rest);
        }
    }
}

}  // namespace

class PromptHostWithoutPanels : public QObject {
    Q_OBJECT

private slots:
    void aPanelThatCannotLoadIsSaidNotACrash_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("open") << static_cast<int>(FilePanelRequest::Kind::openFile);
        QTest::newRow("save") << static_cast<int>(FilePanelRequest::Kind::saveFile);
        QTest::newRow("folder") << static_cast<int>(FilePanelRequest::Kind::chooseFolder);
    }
    void aPanelThatCannotLoadIsSaidNotACrash() {
        QFETCH(int, kind);
        test::TemporaryDirectory imports;
        const QString qtModules = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
        mirrorWithout(qtModules.toStdString(), imports.path(), "Qt/labs/folderlistmodel");

        test::TestApp app;
        QQmlEngine engine;
        QStringList paths = engine.importPathList();
        paths.replaceInStrings(
            QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(qtModules) + QStringLiteral("$")),
            QString::fromStdString(imports.path().string()));
        engine.setImportPathList(paths);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent view(&engine);
        view.setData(
            "import QtQuick\nimport Nolt\n"
            "Window { width: 800; height: 600; visible: true; PromptHost { anchors.fill: parent } }\n",
            QUrl());
        const std::unique_ptr<QObject> window(view.create());
        QVERIFY2(window, qPrintable(view.errorString()));

        std::optional<std::optional<std::filesystem::path>> chosen;
        TaskScope asking(app.loop());
        asking.spawn(test::storeResult(app.panels.choose({.kind = static_cast<FilePanelRequest::Kind>(kind),
                                                          .title = "Attach File",
                                                          .directory = imports.path()}),
                                       chosen));
        app.loop().runUntilIdle();
        QCoreApplication::processEvents();
        app.loop().runUntilIdle();

        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, std::nullopt);
        const std::shared_ptr<PendingQuestion> alert = app.prompts().current().get();
        QVERIFY(alert);
        QCOMPARE(alert->prompt().kind, Prompt::Kind::alert);
        QCOMPARE(alert->prompt().title, std::string("Can't Show the File Panel"));
        QVERIFY2(alert->prompt().message.find("Qt.labs.folderlistmodel") != std::string::npos,
                 alert->prompt().message.c_str());
        auto* shown = window->findChild<QObject*>(QStringLiteral("promptAlert"));
        QVERIFY(shown);
        QTRY_VERIFY(shown->property("visible").toBool());
        alert->dismiss();
    }
};

NOLT_QT_TEST(PromptHostWithoutPanels)

#include "PromptHostWithoutPanelsTests.moc"
