// main() of a platform test program whose suites each need another service set-up: CTest runs
// the program once per set-up, naming the suite as the first argument; the other arguments go
// to QTest::qExec.
#pragma once

#include <QTest>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace nolt::test {

using NamedSuite = std::pair<const char*, std::function<std::unique_ptr<QObject>()>>;

// Runs the suite named by argv[1]; 2 when there is no such suite.
inline int runNamedSuite(int argc, char** argv, std::initializer_list<NamedSuite> suites) {
    if (argc < 2) return 2;
    for (const NamedSuite& suite : suites) {
        if (std::strcmp(argv[1], suite.first) != 0) continue;
        const std::unique_ptr<QObject> tests = suite.second();
        argv[1] = argv[0];
        return QTest::qExec(tests.get(), argc - 1, argv + 1);
    }
    return 2;
}

template <class Suite>
std::unique_ptr<QObject> make() {
    return std::make_unique<Suite>();
}

}  // namespace nolt::test
