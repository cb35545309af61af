// The provider names processing's log lines carry, which the report a person sends repeats.
#include <gtest/gtest.h>

#include "app/pipeline/ProviderDiagnostics.h"

namespace nolt::test {
namespace {

TEST(ProviderDiagnostics, NamesEachProviderAsSettingsShowsIt) {
    for (AIProvider provider : AIProvider::all()) {
        EXPECT_EQ(diagnosticValue(provider).rendered(), "\"" + std::string(provider.displayName()) + "\"")
            << provider.id();
    }
}

}  // namespace
}  // namespace nolt::test
