// nolt-mcp: lets an AI assistant read the Nolt meeting library over the Model Context Protocol
// on standard input and output, and file change requests that the Nolt app applies. It chooses
// the library folder, can rebuild the search index, and logs to standard error only.
#include "core/assistant/AssistantAccess.h"
#include "core/ask/StatementVerifier.h"
#include "core/assistant/AssistantTools.h"
#include "core/assistant/MCPServer.h"
#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/index/LibraryIndex.h"
#include "core/storage/LibraryReader.h"
#include "core/text/TimeZone.h"

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr std::string_view kVersion = "1.1.0";
constexpr int kUsageError = 64;

std::string usage() {
    return fmt::format(
        "nolt-mcp {}: lets your AI assistant read your Nolt meetings, and\n"
        "change them only through the Nolt app when you allow it.\n"
        "\n"
        "Usage: nolt-mcp [--library <folder>] [--read-only]\n"
        "       nolt-mcp --rebuild-index [--library <folder>]\n"
        "       nolt-mcp --version | --help\n"
        "\n"
        "Speaks the Model Context Protocol over standard input and output. Add it to\n"
        "your assistant from Nolt Settings -> Use with your AI assistant.\n"
        "\n"
        "The library defaults to ~/.local/share/Nolt ($XDG_DATA_HOME/Nolt). NOLT_LIBRARY_DIR\n"
        "or --library chooses another folder. --read-only hides the change tools even\n"
        "when Nolt's \"Let assistants make changes\" is on. --rebuild-index rebuilds the\n"
        "search index (<library>/local/index.sqlite) in place from the\n"
        "meetings.\n",
        kVersion);
}

// Writes everything, retrying short writes; failures are ignored (nowhere to report them).
void writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// One log line on standard error, in one write.
void log(std::string_view text) { writeAll(STDERR_FILENO, fmt::format("nolt-mcp: {}\n", text)); }

std::filesystem::path home() {
    if (const char* value = std::getenv("HOME"); value && *value) {
        return value;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return "/";
}

// The app's library folder: $XDG_DATA_HOME/Nolt, else ~/.local/share/Nolt.
std::filesystem::path defaultRoot() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return std::filesystem::path(data) / "Nolt";
    }
    return home() / ".local" / "share" / "Nolt";
}

std::filesystem::path resolved(const std::string& path) {
    if (path == "~") {
        return home();
    }
    if (path.starts_with("~/")) {
        return home() / path.substr(2);
    }
    return std::filesystem::absolute(path);
}

int rebuild(const std::filesystem::path& root, nolt::FileSystem& files) {
    const auto start = std::chrono::steady_clock::now();
    nolt::LibraryReader reader(root, 3, 0.02, files);
    // The app may hold the index open: the rebuild replaces its content in one transaction, and
    // a file it cannot read (not a database, damaged, of another schema) is emptied in place
    // under SQLite's locking first, as the app's own repair does, rather than refused: that is
    // the file a rebuild is asked for. It is never deleted, which would leave the app on a copy
    // no other program sees.
    auto index = nolt::LibraryIndex::open(reader, std::nullopt, true, std::make_shared<nolt::StatementVerifier>());
    if (!index) {
        log("could not rebuild the index: " + index.error().message());
        return 1;
    }
    auto report = (*index)->rebuild();
    if (!report) {
        log("could not rebuild the index: " + report.error().message());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string line = fmt::format("Indexed {} meetings in {:.1f} s", report->added, seconds);
    if (report->unreadable > 0) {
        line += fmt::format("; {} could not be read", report->unreadable);
    }
    writeAll(STDOUT_FILENO, line + ".\n");
    return 0;
}

int serve(const std::filesystem::path& root, bool readOnly, nolt::FileSystem& files) {
    std::signal(SIGPIPE, SIG_IGN);
    nolt::LibraryReader reader(root, 3, 0.02, files);
    nolt::AssistantTools tools(reader, 1.0, nolt::TimeZone::current(), std::make_shared<nolt::SystemClock>(),
                               std::make_shared<nolt::StatementVerifier>());
    if (readOnly) {
        tools.writeAccess = [] { return false; };
    }
    nolt::MCPServer server(tools, std::string(kVersion), log);
    std::string_view changes = "off in Nolt Settings";
    if (readOnly) {
        changes = "off: --read-only";
    } else if (tools.writeAccess()) {
        changes = "on, applied by the Nolt app";
    }
    log(fmt::format("serving {} (reads; changes {})", root.string(), changes));
    server.run(STDIN_FILENO, STDOUT_FILENO);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> library;
    if (const char* value = std::getenv("NOLT_LIBRARY_DIR"); value && *value) {
        library = value;
    }
    bool rebuildIndex = false;
    bool readOnly = false;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--version") {
            writeAll(STDOUT_FILENO, fmt::format("{}\n", kVersion));
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            writeAll(STDOUT_FILENO, usage());
            return 0;
        }
        if (argument == "--library") {
            if (i + 1 == arguments.size()) {
                log("--library needs a folder");
                return kUsageError;
            }
            library = arguments[++i];
        } else if (argument == "--rebuild-index") {
            rebuildIndex = true;
        } else if (argument == "--read-only") {
            readOnly = true;
        } else {
            log("unknown option " + argument);
            writeAll(STDERR_FILENO, usage());
            return kUsageError;
        }
    }
    const std::filesystem::path root = library ? resolved(*library) : defaultRoot();
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(root / "meetings", ignored))) {
        log(fmt::format("no meetings folder at {} yet; tools will report an empty library", root.string()));
    }
    // The library is read through this program's one file system.
    nolt::PosixFileSystem files;
    return rebuildIndex ? rebuild(root, files) : serve(root, readOnly, files);
}
