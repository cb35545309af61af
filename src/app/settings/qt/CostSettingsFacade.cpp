/*
 * Shows the month's AI spending and edits the monthly budget. Two sources are in play: the
 * spending line uses the store's saved budget, while the switch and the amount use the draft's.
 * Changes to the draft, the saved settings or the meetings all raise the same signal, after which
 * QML reads every text again.
 */
#include "app/settings/qt/CostSettingsFacade.h"

#include <QLocale>

#include "app/cost/BudgetPolicy.h"
#include "app/cost/MonthlyBudget.h"
#include "app/settings/SettingsDraft.h"
#include "app/store/MeetingStore.h"

namespace nolt {

namespace {

constexpr double defaultBudget = 10;

}  // namespace

CostSettingsFacade::CostSettingsFacade(SettingsDraft& draft, MeetingStore& store, MonthlyBudget& budget,
                                       QObject* parent)
    : QObject(parent), draft_(draft), store_(store), budget_(budget) {
    subscriptions_ += draft_.draft().observe([this] { emit changed(); });
    subscriptions_ += store_.settings().observe([this] { emit changed(); });
    // New or changed meetings make QML ask for the monthly cost again.
    subscriptions_ += store_.meetings().observe([this] { emit changed(); });
}

QString CostSettingsFacade::spending() const {
    return QString::fromStdString(
        BudgetPolicy::describe(budget_.monthlyCost().totalUSD, store_.settings().get().synced.monthlyBudgetUSD));
}

QString CostSettingsFacade::unpriced() const {
    const std::int64_t count = budget_.monthlyCost().unpricedCalls;
    if (count < 1) return {};
    // A count of 1 reads "1 paid call has no rate", and 3 reads "3 paid calls have no rate".
    return QStringLiteral("%1 paid call%2 no rate, so the total is low. Enter your provider's rates above.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral(" has") : QStringLiteral("s have"));
}

bool CostSettingsFacade::budgetOn() const { return draft_.draft().get().synced.monthlyBudgetUSD.has_value(); }

QString CostSettingsFacade::budgetText() const {
    const double amount = draft_.draft().get().synced.monthlyBudgetUSD.value_or(defaultBudget);
    QString text = QLocale().toString(amount, 'f', 2);
    // Up to two decimals: "10", "12.5", "12.25".
    const QString point = QLocale().decimalPoint();
    // Zeros are cut only after a decimal point, as otherwise "10" would become "1". "12.50" ends
    // as "12.5", while "10.00" becomes "10." and then loses its point below.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

QString CostSettingsFacade::caption() const {
    return QStringLiteral(
        "Estimates use your rates and the usage providers report; your provider's bill is authoritative. Nolt warns "
        "at 80% and, at 100%, asks before any further paid API call. On-device engines cost $0 and are never "
        "blocked; subscription bridges use your plan's limits.");
}

void CostSettingsFacade::setBudgetOn(bool on) {
    draft_.edit([on](AppSettings& settings) {
        std::optional<double>& budget = settings.synced.monthlyBudgetUSD;
        // Switching off forgets the amount: a draft budget of 25 switched off and on again comes
        // back as 10.
        budget = on ? std::optional<double>(budget.value_or(defaultBudget)) : std::nullopt;
    });
}

void CostSettingsFacade::commitBudget(const QString& text) {
    bool read = false;
    double amount = QLocale().toDouble(text.trimmed(), &read);
    // The person's own format goes first because a text can be valid in both: "1.234" is 1234 in
    // German but 1.234 in the C format.
    if (!read) amount = QLocale::c().toDouble(text.trimmed(), &read);
    if (!read) {
        // The draft is unchanged and sends no notice, so the signal is raised here to let the
        // field go back to the draft's amount.
        emit changed();
        return;
    }
    draft_.edit([amount](AppSettings& settings) {
        settings.synced.monthlyBudgetUSD = amount > 0 ? std::optional<double>(amount) : std::nullopt;
    });
}

}  // namespace nolt
