// What the meeting reminders remember for this library on this computer, in
// "<library>/local/calendar-reminders.json": one JSON object whose members are the reminder
// ledgers (CalendarNudgeLedger, CalendarStartFollowUps), each under its own key. Nothing in it
// names a meeting: the ledgers key their entries by occurrence hashes and hold times and flags.
//
// Read once when made; every change is written at once, atomically. A file that is no JSON
// object reads as empty and is replaced by the next write (it held only reminder state, whose
// loss costs at most one repeated reminder). "local/" is created when missing and never
// followed through a symbolic link. Without a FileSystem the ledgers live in memory only.
//
// One thread (the calendar center's).
#pragma once

#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONValue.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>

namespace nolt {

class CalendarReminderFile {
public:
    static constexpr std::string_view fileName = "calendar-reminders.json";
    // Far above any real ledger; a larger file is not read.
    static constexpr std::uint64_t maximumBytes = 4 * 1024 * 1024;

    // In memory only.
    CalendarReminderFile() = default;
    CalendarReminderFile(FileSystem& files, std::filesystem::path libraryRoot);

    // The member stored under `key`; none when there is none.
    const JSONValue* member(std::string_view key) const;
    // Replaces the member (none removes it) and writes the file. A failed write keeps the
    // change in memory and is returned.
    std::expected<void, FileError> setMember(std::string_view key, std::optional<JSONValue> value);

private:
    FileSystem* files_ = nullptr;
    std::filesystem::path libraryRoot_;
    JSONValue::Object members_;
};

}  // namespace nolt
