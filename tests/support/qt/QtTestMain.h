// One Qt Test program per area made of several test classes: each test file registers its
// class with NOLT_QT_TEST(Class), and QtTestMain.cpp's main() runs every registered class in
// turn on one QGuiApplication (offscreen in CTest). Arguments are those of QTest::qExec.
#pragma once

#include <functional>
#include <memory>

#include <QObject>

namespace nolt::test {

using QtTestFactory = std::function<std::unique_ptr<QObject>()>;

// Adds a test class to the program; used by NOLT_QT_TEST at static initialisation.
bool registerQtTest(QtTestFactory factory);

}  // namespace nolt::test

#define NOLT_QT_TEST(Class)                                                                     \
    namespace {                                                                                 \
    const bool registered##Class = ::nolt::test::registerQtTest([] { return std::make_unique<Class>(); }); \
    }
