/*
 * Keeps a table of planned follow-ups in memory, keyed by the hash of an event's occurrence key,
 * and mirrors it into one member of the reminder file. The constructor loads that member; later
 * changes go through replace, which stores a whole new entry, drops the ended ones and writes the
 * table back. The queries only read the table and take the current time from the caller. Both
 * answer false for an event that has ended, even while its entry is still held.
 */
#include "core/calendar/CalendarStartFollowUps.h"

#include "core/calendar/CalendarNudgeLedger.h"
#include "core/calendar/CalendarSchedule.h"

#include <algorithm>

namespace nolt {

namespace {

std::string hashOf(const CalendarEvent& event) {
    return CalendarNudgeLedger::hash(CalendarSchedule::occurrenceKey(event));
}

const JSONValue* memberOf(const JSONValue::Object& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

std::optional<CalendarStartFollowUps::Entry> decoded(const JSONValue& value) {
    const JSONValue::Object* object = value.object();
    if (!object) return std::nullopt;
    const JSONValue* expires = memberOf(*object, "expires");
    const JSONValue* delivered = memberOf(*object, "delivered");
    const JSONValue* skipped = memberOf(*object, "skipped");
    const JSONValue* nextAt = memberOf(*object, "nextAt");
    // These three are required with their types, while nextAt may be missing or null. A nextAt of
    // another type rejects the entry, and with it the whole store in the constructor.
    if (!expires || !expires->number() || !delivered || !delivered->boolean() || !skipped || !skipped->boolean()) {
        return std::nullopt;
    }
    CalendarStartFollowUps::Entry entry{
        .expires = Timestamp(*expires->number()), .delivered = *delivered->boolean(), .skipped = *skipped->boolean()};
    if (nextAt && !nextAt->isNull()) {
        if (!nextAt->number()) return std::nullopt;
        entry.nextAt = Timestamp(*nextAt->number());
    }
    return entry;
}

}  // namespace

CalendarStartFollowUps::CalendarStartFollowUps(CalendarReminderFile& file, Timestamp now) : file_(file) {
    if (const JSONValue* stored = file_.member(storageKey); stored && stored->object()) {
        for (const auto& [hash, value] : *stored->object()) {
            std::optional<Entry> entry = decoded(value);
            if (!entry) {
                // A partly unreadable store is not trusted at all.
                entries_.clear();
                break;
            }
            entries_.emplace(hash, *entry);
        }
    }
    // After a rejected store the table is empty, so this erases and writes nothing: the unreadable
    // member stays in the file until the next persist.
    prune(now);
}

// The pointer leads into entries_ and must not be used after replace or prune, which may erase the
// entry.
const CalendarStartFollowUps::Entry* CalendarStartFollowUps::entry(const CalendarEvent& event) const {
    const auto found = entries_.find(hashOf(event));
    return found == entries_.end() ? nullptr : &found->second;
}

// Fields the caller leaves out take their defaults instead of keeping the stored values: a snooze
// thus clears skipped and delivered, and markDelivered clears nextAt.
void CalendarStartFollowUps::replace(const CalendarEvent& event, Entry entry, Timestamp now) {
    entries_.insert_or_assign(hashOf(event), entry);
    prune(now);
    persist();
}

void CalendarStartFollowUps::initialWasShown(const CalendarEvent& event, Timestamp now) {
    if (const Entry* known = entry(event); known && known->skipped) return;
    // For a 10:00 meeting, a reminder shown at 9:58 plans 10:05, one shown at 10:02 plans 10:07.
    replace(event, {.expires = event.end, .nextAt = std::max(event.start + delay, now + delay)}, now);
}

void CalendarStartFollowUps::snooze(const CalendarEvent& event, Timestamp now) {
    if (!(event.end > now)) return;
    replace(event, {.expires = event.end, .nextAt = now + delay}, now);
}

void CalendarStartFollowUps::skip(const CalendarEvent& event, Timestamp now) {
    replace(event, {.expires = event.end, .skipped = true}, now);
}

void CalendarStartFollowUps::markDelivered(const CalendarEvent& event, Timestamp now) {
    replace(event, {.expires = event.end, .delivered = true}, now);
}

bool CalendarStartFollowUps::shouldShow(const CalendarEvent& event, Timestamp now) const {
    if (!(event.end > now)) return false;
    const Entry* known = entry(event);
    if (known && (known->skipped || known->delivered)) return false;
    // An entry without nextAt is treated like no entry: a 10:00 meeting is due from 10:05.
    const Timestamp due = known && known->nextAt ? *known->nextAt : event.start + delay;
    return now >= due;
}

bool CalendarStartFollowUps::isPendingOrSkipped(const CalendarEvent& event, Timestamp now) const {
    if (!(event.end > now)) return false;
    const Entry* known = entry(event);
    if (!known) return false;
    if (known->skipped) return true;
    return known->nextAt.has_value() && !known->delivered;
}

void CalendarStartFollowUps::prune(Timestamp now) {
    // An entry expiring exactly at `now` goes too. The file is written only when something was
    // erased, so loading a current store leaves it alone.
    if (std::erase_if(entries_, [now](const auto& item) { return !(item.second.expires > now); }) > 0) persist();
}

void CalendarStartFollowUps::persist() {
    if (entries_.empty()) {
        (void)file_.setMember(storageKey, std::nullopt);
        return;
    }
    JSONValue::Object stored;
    for (const auto& [hash, entry] : entries_) {
        JSONValue::Object member{{"delivered", JSONValue(entry.delivered)},
                                 {"expires", JSONValue(entry.expires.secondsSinceReferenceDate())},
                                 {"skipped", JSONValue(entry.skipped)}};
        if (entry.nextAt) member.emplace("nextAt", JSONValue(entry.nextAt->secondsSinceReferenceDate()));
        stored.emplace(hash, JSONValue(std::move(member)));
    }
    // A failed write is not the caller's to handle: the entries in memory stay authoritative.
    (void)file_.setMember(storageKey, JSONValue(std::move(stored)));
}

}  // namespace nolt
