/*
 * Scoped objects change the file system or the environment when made and undo it when destroyed,
 * so a test holds them for as long as it needs the change. Set-up that fails throws, while the
 * folder's clean-up ignores its errors. Files are read and written in binary, so bytes come back
 * unchanged, and the fixture and build paths are fixed at compile time.
 */
#include "TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace nolt::test {

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nolt-test-XXXXXX").string();
    // mkdtemp() replaces the X's in the buffer itself, so the pattern must be writable and becomes
    // the path only after the call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("could not create a temporary folder");
    }
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // Every call here reports through this code instead of throwing, as an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory() follows links; without the second check, a link to a folder outside would
        // have that folder's permissions changed.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const std::string& value)
    : name_(std::move(name)) {
    // Copied before setenv(), which may invalidate the pointer. A variable that was set but empty
    // is saved as an empty string, so it is restored and not unset.
    if (const char* was = std::getenv(name_.c_str()); was != nullptr) saved_ = was;
    ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    if (saved_) {
        ::setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

std::filesystem::path fixturesDirectory() { return NOLT_TEST_FIXTURES_DIR; }

std::filesystem::path buildDirectory() { return NOLT_BINARY_DIR; }

std::filesystem::path programsDirectory() { return buildDirectory() / "bin"; }

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("could not read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> entryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("could not write " + path.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace nolt::test
