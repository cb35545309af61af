// The Privacy tab's retention controls and the AI & cost tab's "AI cost" section over the real
// store and app model: the picker's entries and day counts on the draft, the caption of the
// after-notes rule, and the budget's switch and amount (10 dollars at first, 0 removes it, text
// that is no number changes nothing), with the month's sentence on the saved budget only.
#include <QCoreApplication>
#include <QTest>

#include <memory>

#include "app/cost/MonthlyBudget.h"
#include "app/settings/SettingsDraft.h"
#include "app/settings/qt/CostSettingsFacade.h"
#include "app/settings/qt/RetentionSettingsFacade.h"
#include "support/app/AppModelParts.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class CostRetentionFacadeTests : public QObject {
    Q_OBJECT

private:
    const AppSettings& draft() const { return draft_->draft().get(); }

    std::unique_ptr<test::AppModelParts> parts_;
    std::unique_ptr<SettingsDraft> draft_;
    std::unique_ptr<MonthlyBudget> budget_;
    std::unique_ptr<RetentionSettingsFacade> retention_;
    std::unique_ptr<CostSettingsFacade> cost_;

private slots:
    void init() {
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        draft_ = std::make_unique<SettingsDraft>(*parts_->store);
        budget_ = std::make_unique<MonthlyBudget>(
            MonthlyBudget::Services{.store = *parts_->store, .model = *parts_->model, .clock = parts_->loop.clock()});
        retention_ = std::make_unique<RetentionSettingsFacade>(*draft_, *parts_->store, parts_->loop.clock());
        cost_ = std::make_unique<CostSettingsFacade>(*draft_, *parts_->store, *budget_);
    }

    void cleanup() {
        cost_.reset();
        retention_.reset();
        budget_.reset();
        draft_.reset();
        parts_.reset();
    }

    void thePickerEditsTheDraftsRule() {
        QCOMPARE(retention_->choices(),
                 (QList<QString>{"Keep forever", "Delete some days after notes", "Delete after notes are written"}));
        QCOMPARE(retention_->choice(), 0);
        QVERIFY(!retention_->daysShown());
        retention_->choose(1);
        QCOMPARE(draft().synced.audioRetention, AudioRetentionPolicy::deleteAfter(30));
        QVERIFY(retention_->daysShown());
        QCOMPARE(retention_->dayChoices().size(), 7);
        retention_->chooseDays(3);
        QCOMPARE(draft().synced.audioRetention, AudioRetentionPolicy::deleteAfter(60));
        QCOMPARE(retention_->dayIndex(), 3);
        // Nothing in the library is due: no warning.
        QCOMPARE(retention_->preview(), QString());
        retention_->choose(2);
        QCOMPARE(draft().synced.audioRetention, AudioRetentionPolicy::deleteAfterProcessing());
        QVERIFY(retention_->afterNotesCaption().startsWith("Applies to each meeting as its notes are written."));
        // Only the draft changed.
        QCOMPARE(parts_->store->settings().get().synced.audioRetention, AudioRetentionPolicy::keepForever());
        draft_->save();
        QCOMPARE(parts_->store->settings().get().synced.audioRetention, AudioRetentionPolicy::deleteAfterProcessing());
    }

    void theBudgetIsEditedOnTheDraftAndShownOnceSaved() {
        QCOMPARE(cost_->spending(), QString("This month: ~$0.00 (estimate from your rates)"));
        QCOMPARE(cost_->unpriced(), QString());
        QVERIFY(!cost_->budgetOn());
        cost_->setBudgetOn(true);
        QVERIFY(cost_->budgetOn());
        QCOMPARE(cost_->budgetText(), QString("10"));
        cost_->commitBudget("12.5");
        QCOMPARE(draft().synced.monthlyBudgetUSD, std::optional<double>(12.5));
        QCOMPARE(cost_->budgetText(), QString("12.5"));
        cost_->commitBudget("twelve");
        QCOMPARE(draft().synced.monthlyBudgetUSD, std::optional<double>(12.5));
        // The sentence follows the saved budget only.
        QCOMPARE(cost_->spending(), QString("This month: ~$0.00 (estimate from your rates)"));
        draft_->save();
        QCOMPARE(cost_->spending(),
                 QString("This month: ~$0.00 (estimate from your rates) of your $12.50 budget (0%)"));
        cost_->commitBudget("0");
        QVERIFY(!cost_->budgetOn());
        cost_->setBudgetOn(true);
        QCOMPARE(cost_->budgetText(), QString("10"));
    }
};

NOLT_QT_TEST(CostRetentionFacadeTests)
#include "CostRetentionFacadeTests.moc"
