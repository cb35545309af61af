// Checks that no file of the session's home holds a secret, for tests that a secret went only
// into the keyring (or nowhere) and never to a plain file. Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace nolt::test {

inline void expectNoFileInHomeHolds(std::string_view secret) {
    const char* home = std::getenv("HOME");
    ASSERT_TRUE(home);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find(secret), std::string::npos) << entry.path();
    }
}

}  // namespace nolt::test
