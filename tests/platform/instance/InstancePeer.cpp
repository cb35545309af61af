// A later launch of the app, as far as the session claim goes: claims with its own command line
// and prints its role. Ends with 0 when it forwarded; a primary waits for its standard input to
// close, serving meanwhile, and prints what it received.
#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/instance/qt/DBusAppInstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);

    nolt::DBusAppInstance instance;
    instance.activated = [] { std::printf("activated\n"); };
    instance.opened = [](std::vector<std::string> links) {
        for (const std::string& link : links) std::printf("opened %s\n", link.c_str());
        std::fflush(stdout);
    };
    instance.actionRequested = [](std::string action) {
        std::printf("action %s\n", action.c_str());
        std::fflush(stdout);
    };
    const nolt::AppInstance::Role role = instance.claim(nolt::LaunchRequest::fromArguments(arguments));
    switch (role) {
        case nolt::AppInstance::Role::forwarded: std::printf("forwarded\n"); return 0;
        case nolt::AppInstance::Role::alone: std::printf("alone\n"); return 0;
        case nolt::AppInstance::Role::primary: std::printf("primary\n"); break;
    }
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(0, buffer, sizeof buffer) <= 0) app.quit();
    });
    // Each request is printed at once, so the test can read it while the peer serves.
    instance.activated = [] {
        std::printf("activated\n");
        std::fflush(stdout);
    };
    return app.exec();
}
