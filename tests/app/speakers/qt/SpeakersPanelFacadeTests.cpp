// The transcript's speakers section over the real meeting store and app model: it lists the
// meeting's speakers from the window's render cache, the very roster the transcript's rows read,
// so a meeting of many passages has its roster made and held once.
#include <QCoreApplication>
#include <QTest>

#include <memory>

#include "app/speakers/SpeakerRosterActions.h"
#include "app/speakers/TwoVoiceMeeting.h"
#include "app/speakers/qt/SpeakersPanelFacade.h"
#include "app/store/MeetingRenderCache.h"
#include "support/app/AppModelParts.h"
#include "support/app/EnginelessSpeakerFinder.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

struct OpenGate : MeetingActionGate {
    bool actionBlocked() const override { return false; }
};

}  // namespace

class SpeakersPanelFacadeTests : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::AppModelParts> parts_;
    std::unique_ptr<SpeakerFinder> finder_;
    std::unique_ptr<SpeakerRosterActions> actions_;
    std::unique_ptr<MeetingRenderCache> cache_;
    std::unique_ptr<SpeakersPanelFacade> panel_;
    OpenGate gate_;

private slots:
    void init() {
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        MeetingStore& store = *parts_->store;
        finder_ = test::enginelessSpeakerFinder(*parts_);
        actions_ = std::make_unique<SpeakerRosterActions>(store, parts_->loop.clock());
        cache_ = std::make_unique<MeetingRenderCache>();
        panel_ = std::make_unique<SpeakersPanelFacade>(SpeakersPanelFacade::Services{.store = store,
                                                                                     .model = *parts_->model,
                                                                                     .finder = *finder_,
                                                                                     .actions = *actions_,
                                                                                     .gate = gate_,
                                                                                     .renderCache = *cache_});
    }
    void cleanup() {
        panel_.reset();
        cache_.reset();
        actions_.reset();
        finder_.reset();
        parts_.reset();
    }

    void theRosterIsTheOneTheTranscriptReads() {
        Meeting meeting = test::twoVoiceMeeting();
        const UUID id = meeting.id;
        QVERIFY(parts_->store->insertImported(std::move(meeting), false).has_value());
        const MeetingList& meetings = parts_->store->meetings().get();
        const std::shared_ptr<const Meeting> shown = meetings.entries()[*meetings.indexOf(id)];
        const std::optional<std::string> yourName = parts_->store->settings().get().synced.yourName;
        // The transcript's rows ask first, as the detail pane does when it opens.
        std::shared_ptr<const SpeakerRoster> transcript = cache_->roster(shown, yourName);
        const long askers = transcript.use_count();

        panel_->setMeetingID(QString::fromStdString(id.text()));
        QCoreApplication::processEvents();
        QVERIFY(!panel_->rows().isEmpty());
        // The panel holds the cache's roster rather than a roster of its own.
        QCOMPARE(cache_->roster(shown, yourName), transcript);
        QCOMPARE(transcript.use_count(), askers + 1);

        panel_->setMeetingID(QString());
        QCoreApplication::processEvents();
        QVERIFY(panel_->rows().isEmpty());
        QCOMPARE(transcript.use_count(), askers);
    }
};

NOLT_QT_TEST(SpeakersPanelFacadeTests)

#include "SpeakersPanelFacadeTests.moc"
