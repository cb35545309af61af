/*
 * Builds one visitor from two lambdas with Overloaded and checks that a variant holding an int
 * reaches the int lambda and one holding a string reaches the string lambda.
 */
#include "core/base/Overloaded.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace nolt {
namespace {

TEST(Overloaded, VisitsEachAlternativeWithItsOwnCase) {
    const auto describe = [](const std::variant<int, std::string>& value) {
        return std::visit(Overloaded{[](int number) { return "number " + std::to_string(number); },
                                     [](const std::string& text) { return "text " + text; }},
                          value);
    };
    EXPECT_EQ(describe(4), "number 4");
    EXPECT_EQ(describe(std::string("four")), "text four");
}

}  // namespace
}  // namespace nolt
