// A task list kept as a vdir folder (one "<UID>.ics" calendar file per task, an optional
// "displayname" file naming the list), as todoman and vdirsyncer keep them. Finds the tasks
// whose URL names an action and writes a new VTODO (SUMMARY, DESCRIPTION, URL, STATUS and a
// DUE;VALUE=DATE day) to a temporary file that is then linked into place, never replacing a
// task that is there. Only regular files directly in the folder are read; no link is followed.
//
// Threads: blocking file work for a worker thread; each call stands alone.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/followups/FollowUpReminderError.h"
#include "app/followups/FollowUpReminderPayload.h"
#include "app/followups/FollowUpReminderProvider.h"

namespace nolt {

class FileSystem;

namespace VdirTaskFolder {

inline constexpr std::uint64_t maxTaskBytes = 1'048'576;

// The list's name: its "displayname" file's first line, else the folder's name.
std::string listName(FileSystem& files, const std::filesystem::path& folder);

// The single task naming the same action as `sourceURL`: the remembered file first (only when
// `preferred` is a plain ".ics" name in the folder), else every task file. Several give
// duplicateCopies; an unreadable folder lookupFailed; past `deadline` lookupTimedOut; a stop
// cancelled.
std::expected<std::optional<FollowUpReminderSnapshot>, FollowUpReminderFailure> find(
    FileSystem& files, const std::filesystem::path& folder, const std::string& sourceURL,
    const std::optional<std::string>& preferred, std::chrono::steady_clock::time_point deadline,
    std::stop_token stop = {});

// Writes the task; a missing or read-only folder is noWritableList.
std::expected<FollowUpReminderSnapshot, FollowUpReminderFailure> create(FileSystem& files,
                                                                        const std::filesystem::path& folder,
                                                                        const FollowUpReminderPayload& payload);

// The URLs of the VTODOs of one calendar text (none when it does not parse).
std::vector<std::string> taskURLs(const std::string& calendar);

}  // namespace VdirTaskFolder

}  // namespace nolt
