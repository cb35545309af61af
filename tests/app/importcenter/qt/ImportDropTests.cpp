// Drops on the window as the desktop delivers them: the drag events of a file manager carrying a
// URI list, and of an app that hands over audio as raw bytes, reach the window's drop target
// and each becomes a meeting with its recording in the app's library; the raw bytes' staged
// copy is gone once imported; a drag of plain text is refused on entry.
#include <QDropEvent>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/store/MeetingStore.h"
#include "support/TestSupport.h"
#include "support/WaveFiles.h"
#include "support/app/qt/TestApp.h"
#include "support/qt/QtTestMain.h"

Q_IMPORT_QML_PLUGIN(NoltPlugin)

using namespace nolt;

namespace {

std::size_t meetingsWithAudio(const MeetingStore& store) {
    return std::ranges::count_if(store.meetings().get(), [](const Meeting& m) { return !m.audio.empty(); });
}

// Enters the window's middle with `data`, moves there and drops; whether the entry was taken.
bool dragAndDrop(QQuickWindow& window, QMimeData& data) {
    const QPointF middle(window.width() / 2.0, window.height() / 2.0);
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return true;
}

}  // namespace

class ImportDrops : public QObject {
    Q_OBJECT

private slots:
    void urisAndRawAudioDroppedOnTheWindowBecomeMeetings() {
        test::TestApp app;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent view(&engine);
        view.setData(
            "import QtQuick\nimport Nolt\n"
            "Window { width: 640; height: 480; visible: true; ImportDropTarget { anchors.fill: parent } }\n",
            QUrl());
        const std::unique_ptr<QObject> created(view.create());
        auto* window = qobject_cast<QQuickWindow*>(created.get());
        QVERIFY2(window, qPrintable(view.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const std::size_t before = meetingsWithAudio(app.store());

        test::TemporaryDirectory scratch;
        const std::filesystem::path file = scratch / "Board call.wav";
        test::writeFile(file, test::WaveFiles::level(1, 0.1f));
        QMimeData uris;
        uris.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        QVERIFY(dragAndDrop(*window, uris));
        QVERIFY(app.loop().runUntil([&] { return meetingsWithAudio(app.store()) == before + 1; }, 30));
        const bool named = std::ranges::any_of(
            app.store().meetings().get(), [](const Meeting& m) { return m.title == "Board call" && !m.audio.empty(); });
        QVERIFY(named);

        QMimeData bytes;
        bytes.setData(QStringLiteral("audio/wav"), QByteArray::fromStdString(test::WaveFiles::level(2, 0.2f)));
        QVERIFY(dragAndDrop(*window, bytes));
        QVERIFY(app.loop().runUntil([&] { return meetingsWithAudio(app.store()) == before + 2; }, 30));
        const std::filesystem::path staging = app.store().root() / "local" / "import-staging";
        QVERIFY(app.loop().runUntil(
            [&] { return !std::filesystem::exists(staging) || std::filesystem::is_empty(staging); }, 30));

        QMimeData text;
        text.setText(QStringLiteral("not a recording"));
        QVERIFY(!dragAndDrop(*window, text));
    }
};

NOLT_QT_TEST(ImportDrops)

#include "ImportDropTests.moc"
