/*
 * Holds occurrence hashes with their end times in memory and mirrors them into one member of the
 * reminder file. Construction loads the entries; each record call adds one, prunes and writes the
 * whole map back. Lookups do not prune, so an ended entry still counts until the next record call.
 */
#include "core/calendar/CalendarNudgeLedger.h"

#include "core/base/SHA256.h"

namespace nolt {

CalendarNudgeLedger::CalendarNudgeLedger(CalendarReminderFile& file, Timestamp now) : file_(file) {
    if (const JSONValue* stored = file_.member(storageKey); stored && stored->object()) {
        for (const auto& [hash, value] : *stored->object()) {
            if (const std::optional<double> until = value.number()) entries_.emplace(hash, *until);
        }
    }
    if (dropEnded(now)) save();
}

std::string CalendarNudgeLedger::hash(std::string_view occurrenceKey) { return SHA256::hexDigest(occurrenceKey); }

void CalendarNudgeLedger::record(std::string_view occurrenceKey, Timestamp until, Timestamp now) {
    // Recording an occurrence again replaces its time, even with an earlier one.
    entries_.insert_or_assign(hash(occurrenceKey), until.unixSeconds());
    dropEnded(now);
    save();
}

bool CalendarNudgeLedger::dropEnded(Timestamp now) {
    const double at = now.unixSeconds();
    // With now at 100, an entry of 100 goes and one of 100.5 stays; the negated test also drops
    // NaN.
    return std::erase_if(entries_, [at](const auto& entry) { return !(entry.second > at); }) > 0;
}

void CalendarNudgeLedger::save() {
    if (entries_.empty()) {
        (void)file_.setMember(storageKey, std::nullopt);
        return;
    }
    JSONValue::Object stored;
    for (const auto& [hash, until] : entries_) stored.emplace(hash, JSONValue(until));
    // A failed write is not the caller's to handle: the entries in memory stay authoritative.
    (void)file_.setMember(storageKey, JSONValue(std::move(stored)));
}

}  // namespace nolt
