// What the app knows about connecting an AI assistant client to nolt-mcp: the four clients,
// where each is installed on Linux and whether its configuration already names nolt-mcp, where
// the nolt-mcp program is, the arguments it needs for this library, the configuration text the
// person copies into the client, and that text merged into the configuration files of the clients
// that keep one on Linux (the file itself is written by the caller).
//
// Pure functions over an Environment (the home folder and two file checks), so that detection
// can be tried without the real home folder. Any thread.
#pragma once

#include <array>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/feedback/AppLocation.h"

namespace nolt::AssistantSetup {

enum class Client { claudeDesktop, claudeCode, codex, cursor };
inline constexpr std::array<Client, 4> allClients{Client::claudeDesktop, Client::claudeCode, Client::codex,
                                                  Client::cursor};

// "Claude Desktop", "Claude Code", "Codex CLI", "Cursor".
std::string_view displayName(Client client);
// The raw value: "claudeDesktop", ...
std::string_view identifier(Client client);
std::optional<Client> client(std::string_view identifier);

struct Detection {
    bool installed = false;
    // The client's configuration file mentions nolt-mcp.
    bool alreadyConfigured = false;
    // The first place found, the home folder written as "~".
    std::optional<std::string> evidence;
    bool operator==(const Detection&) const = default;
};

struct Environment {
    std::filesystem::path home;
    std::function<bool(const std::filesystem::path&)> fileExists;
    // The file's text, or none when it is missing, unreadable or 2,000,000 bytes or more.
    std::function<std::optional<std::string>(const std::filesystem::path&)> readText;
};

Detection detect(Client client, const Environment& environment);

// nolt-mcp beside the running program when it is an executable file there, else in
// ~/.local/bin or /usr/local/bin when one is there; beside the program otherwise (the
// connection test then says it is missing).
std::filesystem::path helperPath(const std::filesystem::path& programFolder, const std::filesystem::path& home,
                                 const std::function<bool(const std::filesystem::path&)>& isExecutable);
// None for the library nolt-mcp finds without being told, ~/.local/share/Nolt, else "--library"
// and the library's path. Clients start their servers with little of the person's environment
// (no XDG_DATA_HOME) or with all of it, so the library is named unless both give it:
// `environmentDefault` is where this environment's XDG_DATA_HOME puts it
// (LibraryReader::defaultRoot()).
std::vector<std::string> helperArguments(const std::filesystem::path& libraryRoot, const std::filesystem::path& home,
                                         const std::filesystem::path& environmentDefault);
std::string snippet(Client client, const std::filesystem::path& helper, const std::vector<std::string>& arguments);

inline constexpr std::string_view moveWarning =
    "Move Nolt to your Applications folder (~/Applications) and reopen it first, so this path keeps working.";
inline constexpr std::string_view reinstallWarning =
    "The assistant helper is missing from this copy of Nolt. Reinstall Nolt, then copy the setup again.";
// What the setup warns of its helper path: moveWarning while Nolt runs from a packed program's
// temporary mount, a removable disk (by `volume`) or the Downloads folder, whose path will not
// keep working; else reinstallWarning when the helper is not an executable file; else none.
std::optional<std::string_view> locationWarning(const std::filesystem::path& helper, const std::filesystem::path& home,
                                                bool isExecutable, const AppLocation::VolumeProbe& volume);

// The client's own configuration file that Nolt may edit for the person: Cursor's
// ~/.cursor/mcp.json and Codex's ~/.codex/config.toml; none for the others, whose setup is copied.
std::optional<std::filesystem::path> editableConfiguration(Client client, const std::filesystem::path& home);
// `existing` (the file's text, empty when there is none) with Nolt's server entry set and every
// other entry kept; the sentence of why not when the text is not of the file's format.
std::expected<std::string, std::string> withServer(Client client, std::string_view existing,
                                                   const std::filesystem::path& helper,
                                                   const std::vector<std::string>& arguments);

// What the person does with the snippet in the chosen client.
std::string_view instruction(Client client);

std::string tomlString(std::string_view text);
std::string shellQuoted(std::string_view text);

}  // namespace nolt::AssistantSetup
