#include "support/qt/QtTestMain.h"

#include <QGuiApplication>
#include <QTest>

#include <vector>

namespace nolt::test {

namespace {
std::vector<QtTestFactory>& factories() {
    static std::vector<QtTestFactory> all;
    return all;
}
}  // namespace

bool registerQtTest(QtTestFactory factory) {
    factories().push_back(std::move(factory));
    return true;
}

}  // namespace nolt::test

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int failures = 0;
    for (const nolt::test::QtTestFactory& factory : nolt::test::factories()) {
        const std::unique_ptr<QObject> tests = factory();
        failures += QTest::qExec(tests.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
