// Nolt's entry in Codex CLI's configuration file (~/.codex/config.toml, TOML): the file with the
// `mcp_servers.nolt` table holding Nolt's `command` and `args`, however the person's file wrote
// that table before (a [mcp_servers.nolt] section, an inline table, dotted keys), every other
// entry kept, Nolt's own other keys (`env`, …) kept, and the person's lines and comments outside
// Nolt's entry left as they were.
//
// A pure function. Any thread.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::CodexConfiguration {

// The edited file, which always parses and differs from `existing` in Nolt's command and
// arguments only; else the sentence that says why the file is left as it is (it is not valid
// TOML, or its shape leaves no edit that keeps every other entry).
std::expected<std::string, std::string> withServer(std::string_view existing, const std::string& command,
                                                   const std::vector<std::string>& arguments);

}  // namespace nolt::CodexConfiguration
