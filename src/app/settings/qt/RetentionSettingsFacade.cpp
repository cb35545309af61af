/*
 * Shows and edits the draft's audio retention policy as two pickers, a kind of choice and a number
 * of days. The picked values are read from the draft at each call, while the preview also needs
 * the saved policy, the meetings and the time. That is why the constructor observes the store
 * beside the draft and answers each change with the same signal. Both setters check the index,
 * then replace the whole policy inside the draft; the store is only read.
 */
#include "app/settings/qt/RetentionSettingsFacade.h"

#include <algorithm>

#include "app/cost/RetentionChoice.h"
#include "app/settings/SettingsDraft.h"
#include "app/store/MeetingStore.h"
#include "core/base/Clock.h"

namespace nolt {

namespace {

const AudioRetentionPolicy& policyOf(const SettingsDraft& draft) { return draft.draft().get().synced.audioRetention; }

}  // namespace

RetentionSettingsFacade::RetentionSettingsFacade(SettingsDraft& draft, MeetingStore& store, const Clock& clock,
                                                 QObject* parent)
    : QObject(parent), draft_(draft), store_(store), clock_(clock) {
    subscriptions_ += draft_.draft().observe([this] { emit changed(); });
    subscriptions_ += store_.settings().observe([this] { emit changed(); });
    subscriptions_ += store_.meetings().observe([this] { emit changed(); });
}

QStringList RetentionSettingsFacade::choices() const {
    QStringList titles;
    for (std::string_view title : RetentionChoice::titles)
        titles.push_back(QString::fromUtf8(title.data(), title.size()));
    return titles;
}

// The enum value serves as the picker's index, so RetentionChoice::titles and Choice must keep the
// same order, counted from 0. choose() relies on this for its cast back.
int RetentionSettingsFacade::choice() const { return static_cast<int>(RetentionChoice::of(policyOf(draft_))); }

QStringList RetentionSettingsFacade::dayChoices() const {
    QStringList titles;
    for (std::int64_t days : AudioRetentionPolicy::dayChoices) titles.push_back(QStringLiteral("%1 days").arg(days));
    return titles;
}

int RetentionSettingsFacade::dayIndex() const {
    const auto& choices = AudioRetentionPolicy::dayChoices;
    // A day count that is not among the choices gives -1, so no row is selected.
    const auto found = std::ranges::find(choices, RetentionChoice::days(policyOf(draft_)));
    return found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
}

bool RetentionSettingsFacade::daysShown() const {
    return RetentionChoice::of(policyOf(draft_)) == RetentionChoice::Choice::days;
}

QString RetentionSettingsFacade::caption() const {
    return QString::fromUtf8(RetentionChoice::caption.data(), RetentionChoice::caption.size());
}

QString RetentionSettingsFacade::afterNotesCaption() const {
    if (RetentionChoice::of(policyOf(draft_)) != RetentionChoice::Choice::afterProcessing) return {};
    return QString::fromUtf8(RetentionChoice::afterProcessingCaption.data(),
                             RetentionChoice::afterProcessingCaption.size());
}

QString RetentionSettingsFacade::preview() const {
    const AudioRetentionPolicy& draft = policyOf(draft_);
    // The plan covers the library only for a new day count.
    if (RetentionChoice::of(draft) != RetentionChoice::Choice::days) return {};
    // The time is taken at each read, and its passing alone emits nothing: the text is renewed at
    // the next changed(). When there is nothing to tell, QML gets an empty string.
    const std::optional<std::string> text = RetentionChoice::preview(
        draft, store_.settings().get().synced.audioRetention, store_.meetings().get().entries(), clock_.now());
    return QString::fromStdString(text.value_or(""));
}

void RetentionSettingsFacade::choose(int index) {
    if (index < 0 || index >= static_cast<int>(RetentionChoice::titles.size())) return;
    const auto chosen = static_cast<RetentionChoice::Choice>(index);
    draft_.edit([chosen](AppSettings& settings) {
        // The policy being replaced is passed along, read inside the edit so that it is the
        // draft's latest.
        settings.synced.audioRetention = RetentionChoice::policy(chosen, settings.synced.audioRetention);
    });
}

void RetentionSettingsFacade::chooseDays(int index) {
    const auto& choices = AudioRetentionPolicy::dayChoices;
    if (index < 0 || index >= static_cast<int>(choices.size())) return;
    // Replaces the policy whatever kind was chosen before. The day count is copied into the
    // lambda.
    draft_.edit([days = choices[static_cast<std::size_t>(index)]](AppSettings& settings) {
        settings.synced.audioRetention = AudioRetentionPolicy::deleteAfter(days);
    });
}

}  // namespace nolt
