// The meeting detail pane's presenter and actions over the real app model in a scratch library,
// on virtual time, with the app model's saved-audio, evidence, file, brief and title operations
// and a player that plays nothing (DetailParts), which record what they were asked.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/detail/MeetingDetailActions.h"
#include "app/detail/MeetingDetailPresenter.h"
#include "app/pipeline/AppModelFixture.h"
#include "support/app/DetailParts.h"

namespace nolt::test {

class DetailFixture : public AppModelFixture {
public:
    DetailFixture() = default;
    // With the store's and the pane's files behind the fault-injecting wrapper (services.faults).
    explicit DetailFixture(StoreServices::Files files) : AppModelFixture(files) {}

    void SetUp() override {
        AppModelFixture::SetUp();
        parts = std::make_unique<DetailParts>(*this, window);
        detailServices = std::make_unique<MeetingDetailServices>(parts->services());
        actions = std::make_unique<MeetingDetailActions>(*detailServices);
        presenter = std::make_unique<MeetingDetailPresenter>(*detailServices, dates, times, "en_US");
    }

    void TearDown() override {
        presenter.reset();
        actions.reset();
    }

    // The view once the meeting's files were looked at, as the pane shows it a moment after
    // that look ends; without `look`, as it shows what the last look found.
    MeetingDetailPresenter::View view(const UUID& id, bool look = true) {
        if (look) {
            EXPECT_TRUE(lookAtFiles(id));
        }
        std::optional<MeetingDetailPresenter::View> shown = presenter->present(id);
        EXPECT_TRUE(shown);
        return shown ? std::move(*shown) : MeetingDetailPresenter::View{};
    }

    // A meeting with a transcribed microphone recording whose file is there.
    UUID transcribedMeeting(const std::vector<std::string>& passages) {
        const UUID id = newMeeting();
        const AudioArtifact part = addRecording(id, Source::microphone, 0.2f);
        parts->addPassages(id, part, passages);
        return id;
    }

    MainWindowState window;
    DateFormatter dates{"en_US", DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::shortened,
                        TimeZone::utc()};
    DateFormatter times{"en_US", DateFormatter::DateStyle::omitted, DateFormatter::TimeStyle::shortened,
                        TimeZone::utc()};
    std::unique_ptr<DetailParts> parts;
    std::unique_ptr<MeetingDetailServices> detailServices;
    std::unique_ptr<MeetingDetailActions> actions;
    std::unique_ptr<MeetingDetailPresenter> presenter;
    // What the parts recorded.
    std::vector<std::string>& alerts() { return parts->alerts; }
    std::vector<std::string>& copied() { return parts->copied; }
    std::vector<UUID>& recaps() { return parts->recaps; }
    std::vector<std::filesystem::path>& opened() { return parts->opened; }
};

}  // namespace nolt::test
