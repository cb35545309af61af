/*
 * Copies the sheet's results into rows of finished text and passes rating and adopting back by id.
 * Changes take one path, refresh(), which rebuilds all rows, hands them to results_ and then emits
 * changed(). Ids reach QML as text and are parsed again on the way back.
 */
#include "ComparisonFacade.h"

#include "app/base/qt/QtString.h"

#include <QLocale>

namespace nolt {

namespace {

std::optional<UUID> uuid(const QString& text) { return UUID::parse(text.toStdString()); }

}  // namespace

ComparisonFacade::ComparisonFacade(ComparisonSheet& sheet, QObject* parent) : QObject(parent), sheet_(sheet) {
    subscriptions_ = sheet_.observe([this] { refresh(); });
    refresh();
}

QString ComparisonFacade::costText(const BenchmarkResult& result) {
    // Tested first, so a provider that takes no API key shows the plan text even if the result
    // carries a cost.
    if (!result.choice.provider().requiresAPIKey()) return QStringLiteral("Plan usage; check account limits");
    if (!result.estimatedCost) return QStringLiteral("Cost unavailable");
    // The dollar sign is fixed, while the locale sets its place and the separators. Four decimals
    // keep small amounts readable: 0.0123 stays $0.0123 in a US locale, where two would leave
    // $0.01.
    return QLocale().toCurrencyString(*result.estimatedCost, QStringLiteral("$"), 4);
}

QString ComparisonFacade::usageText(const BenchmarkResult& result) {
    // An absent token count is shown as 0, unlike an absent time, whose part is left out below.
    QString text = QString::number(result.inputTokens.value_or(0)) + " input · " +
                   QString::number(result.outputTokens.value_or(0)) + " output tokens";
    if (result.elapsedSeconds) text += QString::asprintf(" · %.1f seconds", *result.elapsedSeconds);
    return text;
}

void ComparisonFacade::refresh() {
    std::vector<ComparisonRow> rows;
    for (const BenchmarkResult& result : sheet_.latest()) {
        rows.push_back({.id = result.id.text(),
                        .title = std::string(result.choice.provider().displayName()) + " / " + result.choice.model,
                        .cost = costText(result).toStdString(),
                        .usage = usageText(result).toStdString(),
                        .notes = result.notes,
                        .rating = result.qualityRating});
    }
    results_.assign(std::move(rows));
    // Emitted after assign(), so a handler of changed() finds the new rows in place.
    emit changed();
}

QString ComparisonFacade::title() const { return qtString(ComparisonSheet::title); }
QString ComparisonFacade::explanation() const { return qtString(ComparisonSheet::explanation); }
QString ComparisonFacade::runningText() const { return qtString(ComparisonSheet::runningText); }

void ComparisonFacade::rate(const QString& resultID, int rating) {
    // Text that is not a UUID is dropped without a message; the rating is passed on as given.
    if (const std::optional<UUID> id = uuid(resultID)) sheet_.rate(*id, rating);
}

void ComparisonFacade::use(const QString& resultID) {
    if (const std::optional<UUID> id = uuid(resultID)) sheet_.use(*id);
}

}  // namespace nolt
