// The desktop app's entry. The order matters: broken pipes must not end the process, the media
// back end and style must be chosen before Qt reads them, and the termination signals must be
// blocked before any thread exists. AppComposition does everything else.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include "app/shell/qt/AppComposition.h"
#include "app/shell/qt/IntentCommand.h"
#include "core/base/SystemClock.h"
#include "platform/audio/qt/ProcessEnd.h"
#include "platform/session/SignalDescriptor.h"

Q_IMPORT_QML_PLUGIN(NoltPlugin)

int main(int argc, char** argv) {
    const double startedAt = nolt::SystemClock().monotonicSeconds();
    // Answered without a display: the updater checks an unpacked update with it.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts(nolt::AppComposition::versionLine().c_str());
        return 0;
    }
    // A verb asks the running app and prints its answer, without a window of its own.
    if (nolt::IntentCommand::isVerb(argc, argv)) return nolt::IntentCommand::run(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    // Qt Multimedia's GStreamer back end crashed here; the FFmpeg one plays the app's files.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) QQuickStyle::setStyle(QStringLiteral("Fusion"));
    int status = 0;
    {
        nolt::SignalDescriptor termination{SIGTERM, SIGINT};
        QGuiApplication app(argc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("Nolt"));
        QGuiApplication::setDesktopFileName(QStringLiteral("app.nolt.Nolt"));
        status = nolt::AppComposition::run(app, termination, startedAt);
    }
    // Once the app has taken itself down: Qt Multimedia's exit-time clean-up can abort.
    nolt::endProcess(status);
}
