// main() of a Qt Test program whose tests play audio through Qt Multimedia: it ends as the app
// does (platform/audio/qt/ProcessEnd.h), since the libraries' exit-time clean-up of the sound
// server connection can abort the process after every test passed.
#pragma once

#include <QCoreApplication>
#include <QTest>

#include "platform/audio/qt/ProcessEnd.h"

#define NOLT_PLAYER_TEST_MAIN(Class)                   \
    int main(int argc, char** argv) {                  \
        int status = 0;                                \
        {                                              \
            QCoreApplication app(argc, argv);          \
            QTEST_SET_MAIN_SOURCE_PATH                 \
            Class tests;                               \
            status = QTest::qExec(&tests, argc, argv); \
        }                                              \
        ::nolt::endProcess(status);                    \
    }
