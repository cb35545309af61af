/*
 * Flattens nested answer data into one list of rows that a view can draw in order. results() walks
 * sections, meetings and items, emitting each header before what it contains, while sources()
 * numbers a flat list; both hand the evidence to addPassage() for the badge, quote and playback
 * fields. Rows are snapshots: whether a passage can play or is playing is asked of the model once,
 * as the row is built, so the rows must be rebuilt when playback changes.
 */
#include "app/ask/AskRows.h"

#include <algorithm>

#include "app/ask/LibraryAskModel.h"
#include "core/text/AudioTimeText.h"
#include "core/text/DateFormatter.h"

namespace nolt::AskRows {

namespace {

// The passage line and the buttons of one evidence item.
void addPassage(AskRow& row, const AskEvidence& item, const LibraryAskModel& model, bool sourceRow) {
    // Evidence without a passage still gets its badge and open button, then returns with
    // hasPassage false and the playback fields at their defaults.
    row.evidence = item;
    row.badge = LibraryAskTexts::badge(item);
    row.openHelp = item.passage ? "Open the meeting at this passage" : "Open the meeting";
    if (!item.passage) return;
    const AskPassage& passage = *item.passage;
    row.hasPassage = true;
    if (passage.seconds) row.passageTime = AudioTimeText::clock(*passage.seconds);
    // In the sources list, evidence of the passage kind names its speaker only when the time is
    // known too. Other evidence, and every row from results(), shows the speaker with or without a
    // time.
    const bool transcriptSource = sourceRow && item.kind == AskEvidence::Kind::passage;
    if (passage.speaker && (!transcriptSource || passage.seconds)) row.passageSpeaker = *passage.speaker;
    if (item.isStatement()) {
        row.passageNote = LibraryAskTexts::passageNote(passage);
        row.quote = "\u201C" + passage.text + "\u201D";
    }
    row.canPlay = model.canPlay(passage, item.meetingID);
    row.playing = model.isPlaying(passage);
    // The missing recording is tested first, so a confirmed passage that cannot be played explains
    // why instead of offering to play.
    row.playHelp = !row.canPlay           ? "The recording for this passage is not on this computer"
                   : passage.confirmsItem ? "Play the confirmed passage"
                                          : "Play this passage";
}

}  // namespace

std::string day(Timestamp date, std::string_view locale) {
    return DateFormatter::forUse(DateFormatter::Use::day, locale, TimeZone::current()).format(date);
}

std::vector<AskRow> results(const InstantAnswer& answer, const LibraryAskModel& model, std::string_view locale) {
    std::vector<AskRow> rows;
    for (const LibraryAskTexts::Section& section : LibraryAskTexts::orderedSections(answer)) {
        if (section.groups->empty()) continue;
        // Counted ahead of the rows because the header comes first: two meetings with 2 and 3
        // items give "5".
        std::size_t items = 0;
        for (const AskMeetingGroup& group : *section.groups) items += group.items.size();
        rows.push_back(AskRow{.id = "section|" + section.title,
                              .kind = AskRow::Kind::section,
                              .title = section.title,
                              .detail = std::to_string(items),
                              .symbol = section.symbol});
        for (const AskMeetingGroup& group : *section.groups) {
            // The section's symbol goes into the id because one meeting can appear in several
            // sections, and its cards need different ids there. Item ids below are built the same
            // way.
            AskRow card{.id = section.symbol + "|" + group.meetingID.text(),
                        .kind = AskRow::Kind::meeting,
                        .title = group.title,
                        .detail = day(group.date, locale)};
            if (std::optional<std::string> tag = LibraryAskTexts::templateTag(group.templateKey))
                card.tags.push_back(*tag);
            if (group.isDemo) card.tags.push_back("Demo");
            card.meetingID = group.meetingID;
            rows.push_back(std::move(card));
            for (const AskEvidence& item : group.items) {
                AskRow row{.id = section.symbol + "|" + item.id, .kind = AskRow::Kind::item, .title = item.text};
                if (item.kind == AskEvidence::Kind::attachment && item.attachmentName) {
                    row.detail = "From " + *item.attachmentName + " \u00B7 reference material, not speech";
                }
                addPassage(row, item, model, false);
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

std::vector<AskRow> sources(const LibraryAskPrompt::Built& built, const std::vector<std::int64_t>& cited,
                            const LibraryAskModel& model, std::string_view locale) {
    std::vector<AskRow> rows;
    for (std::size_t i = 0; i < built.sources.size(); ++i) {
        const AskEvidence& source = built.sources[i];
        // The number is the position in built.sources plus one, and the cited numbers are matched
        // against it. With three sources and cited {1, 3}, the first and third rows are marked.
        // Reordering or filtering the sources here would break that match.
        const int number = static_cast<int>(i + 1);
        AskRow row{.id = source.id, .kind = AskRow::Kind::source, .title = source.text};
        row.tags.push_back(source.meetingTitle + " \u00B7 " + day(source.meetingDate, locale));
        row.number = number;
        row.cited = std::find(cited.begin(), cited.end(), number) != cited.end();
        addPassage(row, source, model, true);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace nolt::AskRows
