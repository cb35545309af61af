/*
 * Collects test classes during static initialisation, then lets main() filter them by area and
 * class, build each chosen one and run it. The first use of either option is removed from the
 * arguments before Qt Test sees them. The exit status is 0 when the chosen classes passed, 1 after
 * a failure and 2 when nothing matched.
 */
#include "support/qt/QtTestMain.h"

#include <QGuiApplication>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace nolt::test {

namespace {
struct RegisteredTest {
    std::string area;
    std::string name;
    QtTestFactory factory;
};

// A function-local static is built on first use, so registrations from other source files work
// whichever file is initialised first.
std::vector<RegisteredTest>& registered() {
    static std::vector<RegisteredTest> all;
    return all;
}

// Takes `option <value>` out of the arguments: nullopt without it, "" when the value is missing.
std::optional<std::string> takeOption(const char* option, int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) != 0) continue;
        const bool valued = i + 1 < argc;
        std::string value = valued ? argv[i + 1] : "";
        const int taken = valued ? 2 : 1;
        // Runs up to argv[argc] so that the closing null moves too: for prog --area tray -v, argc
        // is 4 and taken is 2, so -v lands in argv[1], the null in argv[2], and argc becomes 2.
        for (int j = i; j + taken <= argc; ++j) argv[j] = argv[j + taken];
        argc -= taken;
        return value;
    }
    return std::nullopt;
}
}  // namespace

bool registerQtTest(const char* area, const char* name, QtTestFactory factory) {
    registered().push_back({area, name, std::move(factory)});
    return true;
}

}  // namespace nolt::test

int main(int argc, char** argv) {
    const std::optional<std::string> area = nolt::test::takeOption("--area", argc, argv);
    const std::optional<std::string> name = nolt::test::takeOption("--class", argc, argv);
    std::vector<const nolt::test::RegisteredTest*> chosen;
    for (const nolt::test::RegisteredTest& test : nolt::test::registered()) {
        if ((!area || test.area == *area) && (!name || test.name == *name)) chosen.push_back(&test);
    }
    // A misspelt area or class must not pass by running nothing.
    if (chosen.empty()) {
        std::fprintf(stderr, "No Qt test class matches --area %s --class %s. The classes are:\n",
                     area ? area->c_str() : "(any)", name ? name->c_str() : "(any)");
        for (const nolt::test::RegisteredTest& test : nolt::test::registered())
            std::fprintf(stderr, "  --area %s --class %s\n", test.area.c_str(), test.name.c_str());
        return 2;
    }
    QGuiApplication app(argc, argv);
    int failures = 0;
    for (const nolt::test::RegisteredTest* test : chosen) {
        const std::unique_ptr<QObject> tests = test->factory();
        failures += QTest::qExec(tests.get(), argc, argv);
    }
    // The sum is not returned itself: Linux keeps only the low 8 bits of an exit status, so 256
    // failures would read as 0.
    return failures == 0 ? 0 : 1;
}
