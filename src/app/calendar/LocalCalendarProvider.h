// The calendars on this computer ("Calendars on this computer", kind localCalendar, stored as
// "eventKit" with the account "eventKit:mac"): a vdir folder the person chooses in the folder panel when connecting
// (the folder khal, vdirsyncer and other desktop calendar programs keep; the panel opens at the one khal's
// configuration names), remembered on this device until the account is disconnected. A folder that is gone or cannot be
// read is accessNotGranted, so the account asks to be connected again. No sign-in, no tokens.
//
// Threads: the main loop; folders are read on `workers`.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "app/base/FileQuestions.h"
#include "app/calendar/CalendarProvider.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"
#include "core/text/TimeZone.h"
#include "platform/calendar/VdirCalendarFolder.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class LocalCalendarProvider final : public CalendarProvider {
public:
    // The device key of the chosen folder.
    static constexpr std::string_view folderKey = "calendarFolder";

    struct Services {
        ThreadPool& workers;
        // Read on the workers.
        FileSystem& files;
        Defaults& defaults;
        // Shows the folder panel.
        FileQuestions& panels;
        // Floating times and whole days are read in this zone, read each time.
        std::function<TimeZone()> zone = [] { return TimeZone::current(); };
    };

    explicit LocalCalendarProvider(Services services) : services_(std::move(services)) {}

    CalendarProviderKind kind() const override { return CalendarProviderKind::localCalendar; }
    std::optional<std::string> unavailableReason() const override { return std::nullopt; }
    Task<CalendarResult<CalendarConnection>> connect() override;
    Task<CalendarResult<std::vector<CalendarInfo>>> calendars(CalendarAccountRecord account) override;
    Task<CalendarResult<std::vector<CalendarEvent>>> events(CalendarAccountRecord account, Timestamp start,
                                                            Timestamp end) override;
    Task<void> disconnect(CalendarAccountRecord account) override;
    void discardTokens(std::string_view) override {}

private:
    Task<CalendarResult<std::vector<CalendarInfo>>> calendarsIn(std::filesystem::path folder);
    std::optional<std::filesystem::path> folder() const;

    Services services_;
    // Shared with the reading jobs, which may still run as the provider goes.
    std::shared_ptr<VdirCalendarFolder::EventCache> cache_ = std::make_shared<VdirCalendarFolder::EventCache>();
};

}  // namespace nolt
