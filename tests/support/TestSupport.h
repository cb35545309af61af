// Small helpers shared by the test programs: a scratch folder that removes itself, an
// environment variable set for a while, and paths of the fixtures and of the build tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the object goes away. Not copyable.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets an environment variable for as long as it lives, then puts back what was there (or
// unsets it). Not copyable; the test's own thread only, while no other thread reads it.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const std::string& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// The folder of test fixtures (tests/fixtures in the source tree).
std::filesystem::path fixturesDirectory();
// The build tree (build/<preset>): the test models, made fixtures and artifacts.
std::filesystem::path buildDirectory();
// The build tree's program folder (build/<preset>/bin), where the programs under test live.
std::filesystem::path programsDirectory();

// Whole-file helpers for test set-up and checks; they abort the test program on failure.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// The names in a folder, sorted.
std::vector<std::string> entryNames(const std::filesystem::path& folder);

}  // namespace nolt::test
