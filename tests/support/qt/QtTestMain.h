// The one Qt Test program of the app's areas (test_app_qt): each test file registers its class
// with NOLT_QT_TEST(Class) under the area it is compiled for (NOLT_QT_TEST_AREA, which the build
// sets from the file's folder tests/app/<area>/qt/). QtTestMain.cpp's main() runs the classes
// of the area named by `--area <name>` (of them, only the class named by `--class <Class>`, if
// given; without either, every class) in turn on one QGuiApplication (offscreen in CTest). The
// other arguments are those of QTest::qExec. One program rather than one per area, since each
// program holding the sanitized app is about 700 MB.
#pragma once

#include <functional>
#include <memory>

#include <QObject>

namespace nolt::test {

using QtTestFactory = std::function<std::unique_ptr<QObject>()>;

// Adds the test class `name` of `area` to the program; used by NOLT_QT_TEST at static
// initialisation.
bool registerQtTest(const char* area, const char* name, QtTestFactory factory);

}  // namespace nolt::test

// NOLT_QT_TEST_AREA is a compile definition of each file under tests/app/<area>/qt/.
#define NOLT_QT_TEST(Class)                                                                                \
    namespace {                                                                                            \
    const bool registered##Class =                                                                         \
        ::nolt::test::registerQtTest(NOLT_QT_TEST_AREA, #Class, [] { return std::make_unique<Class>(); }); \
    }
