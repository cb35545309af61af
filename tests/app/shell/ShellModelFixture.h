// The shell's model over the real app model, store and capture (AppModelFixture), with link
// actions that open nothing: for the shell's verbs and the actions built on its drafts.
#pragma once

#include <memory>

#include "app/calendar/MeetingBriefActions.h"
#include "app/pipeline/AppModelFixture.h"
#include "app/shell/AppShellModel.h"
#include "support/app/FixedSavedAudio.h"
#include "support/app/RecordedAlerts.h"

namespace nolt::test {

class ShellModelFixture : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        links = std::make_unique<MeetingBriefActions>(MeetingBriefActions::Services{
            .store = *store,
            .savedAudio = noSavedAudio,
            .nudgedEvent = [](std::string_view, const std::optional<CalendarEvent>& event) { return event; },
            .window = raiser,
            .ai = ai,
            .alert = alerts});
        shell = std::make_unique<AppShellModel>(AppShellModel::Services{
            .loop = loop, .model = *model, .links = *links, .recordingDefaults = recordingDefaults});
    }
    void TearDown() override {
        shell.reset();
        links.reset();
    }

    RecordedAlerts alerts;
    FixedSavedAudio noSavedAudio{false};
    std::unique_ptr<MeetingBriefActions> links;
    std::unique_ptr<AppShellModel> shell;
};

}  // namespace nolt::test
