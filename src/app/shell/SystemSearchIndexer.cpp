#include "app/shell/SystemSearchIndexer.h"

#include <algorithm>
#include <set>

#include "core/notes/NoteDocument.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

SystemSearchIndexer::SystemSearchIndexer(MainLoop& loop, const Published<MeetingList>& meetings, Defaults& defaults,
                                   std::function<std::set<UUID>()> demoMeetingIDs, Sink sink)
    : meetings_(meetings), defaults_(defaults), demoMeetingIDs_(std::move(demoMeetingIDs)), sink_(std::move(sink)),
      pending_(loop, debounce, DelayedCall::Restart::onEveryRequest, [this] { refresh(); }),
      observation_(meetings_.observe([this] { pending_.request(); })) {}

void SystemSearchIndexer::start() {
    if (std::exchange(started_, true)) return;
    if (sink_.removeAll) sink_.removeAll();
    indexed_.clear();
    refresh();
}

bool SystemSearchIndexer::isEnabled(const Defaults& defaults) { return defaults.get<bool>(enabledKey).value_or(true); }

void SystemSearchIndexer::setEnabled(bool on) {
    defaults_.set(enabledKey, on);
    if (!on) {
        if (sink_.removeAll) sink_.removeAll();
        indexed_.clear();
        return;
    }
    refresh();
}

void SystemSearchIndexer::refresh() {
    if (!started_ || !isEnabled(defaults_)) return;
    const std::set<UUID> demos = demoMeetingIDs_ ? demoMeetingIDs_() : std::set<UUID>{};
    std::map<UUID, Entry> current;
    for (const Meeting& meeting : meetings_.get()) {
        if (demos.contains(meeting.id)) continue;
        const bool demoAudio = std::any_of(meeting.audio.begin(), meeting.audio.end(),
                                           [](const AudioArtifact& audio) { return audio.relativePath == demoRecording; });
        if (demoAudio) continue;
        current.emplace(meeting.id, entry(meeting));
    }
    std::vector<Entry> changed;
    for (const auto& [id, fresh] : current) {
        const auto known = indexed_.find(id);
        if (known == indexed_.end() || known->second != fresh) changed.push_back(fresh);
    }
    std::vector<UUID> removed;
    for (const auto& [id, old] : indexed_) {
        if (!current.contains(id)) removed.push_back(id);
    }
    if (!changed.empty()) {
        std::stable_sort(changed.begin(), changed.end(), [](const Entry& a, const Entry& b) { return a.date > b.date; });
        if (sink_.index) sink_.index(std::move(changed));
    }
    if (!removed.empty() && sink_.remove) sink_.remove(std::move(removed));
    indexed_ = std::move(current);
}

SystemSearchIndexer::Entry SystemSearchIndexer::entry(const Meeting& meeting) {
    const NoteDocument notes(meeting.enhancedNotes);
    std::string source;
    if (!notes.claims().empty()) {
        for (std::size_t index = 0; index < std::min<std::size_t>(3, notes.claims().size()); ++index) {
            if (index > 0) source += ' ';
            source += notes.claims()[index].text;
        }
    } else {
        source = meeting.roughNotes;
    }
    std::string summary;
    for (std::string_view line : Whitespace::split(source, Whitespace::Set::newline)) {
        const std::string_view kept = Whitespace::trimmed(line, Whitespace::Set::horizontal);
        if (kept.empty()) continue;
        if (!summary.empty()) summary += ' ';
        summary += kept;
    }
    if (Graphemes::count(summary) > summaryLimit) summary = std::string(Graphemes::prefix(summary, summaryLimit)) + "…";
    return Entry{meeting.id, meeting.title, std::move(summary), meeting.startedAt.value_or(meeting.createdAt),
                 attendees(meeting)};
}

std::vector<std::string> SystemSearchIndexer::attendees(const Meeting& meeting) {
    std::vector<std::string> names;
    auto add = [&names](const std::optional<std::string>& name) {
        if (!name) return;
        const std::string kept(Whitespace::trimmed(*name));
        if (kept.empty() || std::find(names.begin(), names.end(), kept) != names.end()) return;
        names.push_back(kept);
    };
    for (const MeetingAttendee& attendee : meeting.attendees) add(attendee.name);
    for (const MeetingSpeaker& speaker : meeting.speakers) add(speaker.name);
    return names;
}

}  // namespace nolt
