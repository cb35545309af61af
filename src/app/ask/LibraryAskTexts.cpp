/*
 * Turns filters, evidence, answers and model choices into the wording, symbol names and colour
 * roles that the ask window shows. The functions work from their arguments alone and share no
 * state, so they can be called in any order. Two of them are a pair: presetStart makes the start
 * of a preset range, and dateLabel recognises that range again by its length. The badge, passage
 * note and support banner grade what is shown by how far a person has confirmed it.
 */
#include "app/ask/LibraryAskTexts.h"

#include "core/text/OutsideText.h"

#include <cmath>

#include "core/model/MeetingTemplate.h"
#include "core/text/DateFormatter.h"
#include "core/text/CountText.h"

namespace nolt::LibraryAskTexts {

namespace {

using CountText::counted;

constexpr std::string_view dot = " \u00B7 ";

}  // namespace

Timestamp presetStart(int days, Timestamp now, const TimeZone& zone) {
    // Today counts as one of the days, hence days - 1: for 7 the result lies 6 x 86,400 seconds
    // before the start of today.
    return Timestamp(zone.startOfDay(now).secondsSinceReferenceDate() - (days - 1) * 86'400.0);
}

std::string dateLabel(const AskFilters& filters, Timestamp now, const TimeZone& zone, std::string_view locale) {
    if (!filters.from) return "Any time";
    const double elapsed = now.secondsSinceReferenceDate() - filters.from->secondsSinceReferenceDate();
    // Rounding up undoes the days - 1 of presetStart: at 15:00 a 7 day preset began 6.625 days
    // ago, which becomes 7. Cutting the fraction off would give 6, and the label would fall
    // through to the "Since" form.
    const long long days = static_cast<long long>(std::ceil(elapsed / 86'400.0));
    // Only a range without an end can be named "Past". The filters a saved action resolves to
    // carry an end when it looks back a day or more, so they are labelled by their start date.
    if (!filters.to) {
        if (days == 7 || days == 30 || days == 90) return "Past " + std::to_string(days) + " days";
        if (days == 365) return "Past year";
    }
    return "Since " + DateFormatter::forUse(DateFormatter::Use::day, locale, zone).format(*filters.from);
}

std::string templateLabel(const AskFilters& filters) {
    std::string label;
    for (MeetingTemplate preset : MeetingTemplate::all()) {
        // The filter holds raw values, so each template is matched by its raw value and shown by
        // its title.
        if (!filters.templates.contains(std::string(preset.rawValue()))) continue;
        if (!label.empty()) label += ", ";
        label += preset.title();
    }
    return label.empty() ? "Any template" : label;
}

std::string actionCaption(const SavedAction& action) {
    // Zero days means no look-back limit, in step with SavedAction::resolvedFilters, which then
    // clears both dates.
    const std::string period = action.days == 0 ? "All dates" : "Past " + std::to_string(action.days) + " days";
    return action.name + std::string(dot) + period + std::string(dot) + "sampled sources";
}

// The sections point into the answer's own lists and copy none of them, so the answer must outlive
// the result. Passing a temporary answer would leave the pointers dangling.
std::vector<Section> orderedSections(const InstantAnswer& answer) {
    const std::string& topic = answer.query.topic;
    // With the topic "pricing" the first title reads: Decisions about “pricing”. An empty topic
    // leaves the bare word, and Mentions never takes the suffix.
    const std::string suffix = topic.empty() ? "" : " about \u201C" + topic + "\u201D";
    Section decisions{"Decisions" + suffix, "checkmark.seal", &answer.decisions};
    Section actions{"Action items" + suffix, "checklist", &answer.actions};
    Section mentions{"Mentions", "text.bubble", &answer.mentions};
    if (answer.query.intent == AskQuery::Intent::actions) return {actions, decisions, mentions};
    return {decisions, actions, mentions};
}

std::string emptyDescription(int hidden) {
    // Zero and negative counts must leave here, because the cast below would turn -1 into the
    // largest std::size_t.
    if (hidden <= 0) return "Try other words, a wider date range or fewer filters.";
    return counted(static_cast<std::size_t>(hidden), "unverified statement") +
           " match but are hidden by Confirmed only.";
}

std::string hiddenNote(int hidden) {
    if (hidden <= 0) return {};
    return counted(static_cast<std::size_t>(hidden), "unverified statement") + " hidden by Confirmed only.";
}

// Statements are labelled by their verification state and other evidence by its kind. The
// statement branch returns in each of its paths, so the kind is read only for items that are not
// statements.
Label badge(const AskEvidence& item) {
    if (item.isStatement()) {
        const std::string unchecked = "AI summary; nobody has checked it against the recording";
        if (item.state == VerificationState::confirmed) {
            return {"Confirmed", "checkmark.seal.fill", Tone::confirmed,
                    "A person played the passage and confirmed this statement"};
        }
        if (item.state == VerificationState::flaggedNotSupported) {
            return {"Not supported", "xmark.octagon", Tone::alarm, unchecked};
        }
        // Any state other than the two above ends here, so a state added later would show as
        // unverified and not as confirmed.
        return {"Unverified", "exclamationmark.triangle", Tone::caution, unchecked};
    }
    switch (item.kind.value()) {
        case AskEvidence::Kind::roughNote:
            return {"My note", "pencil", Tone::secondary, "What you typed during the meeting"};
        case AskEvidence::Kind::attachment:
            return {"Material", "doc.text", Tone::secondary, "Attached reference material"};
        default: return {"Transcript", "waveform", Tone::secondary, "What was said, from the transcript"};
    }
}

Label passageNote(const AskPassage& passage) {
    if (passage.confirmsItem) return {"confirmed against this passage", "", Tone::confirmed, ""};
    return {"closest passage (suggested, not confirmed)", "", Tone::caution, ""};
}

std::optional<std::string> templateTag(const std::optional<std::string>& templateKey) {
    if (!templateKey) return std::nullopt;
    const std::optional<MeetingTemplate> preset = MeetingTemplate::fromRawValue(*templateKey);
    // The test for a missing preset comes first because the raw value is read through it.
    if (!preset || preset->rawValue() == "general") return std::nullopt;
    return std::string(preset->title());
}

std::string writingProgress(const ModelChoice& choice, std::size_t sources) {
    return "Writing with " + std::string(choice.providerName()) + " from " + counted(sources, "source") + "\u2026";
}

Label supportBanner(LibraryAskAnswer::Support support) {
    using enum LibraryAskAnswer::Support;
    switch (support) {
        case unanswerable: return {"Not found in your meetings.", "questionmark.circle", Tone::caution, ""};
        case noCitations:
            return {"Cites no source. Treat this answer as unsupported.", "exclamationmark.triangle", Tone::caution,
                    ""};
        case unverifiedOnly:
            return {"Cites only unverified AI summaries. Confirm them against the recording before relying on this.",
                    "exclamationmark.triangle", Tone::caution, ""};
        case recordedOnly:
            return {"Cites transcript passages or your notes, but no statement a person confirmed.",
                    "exclamationmark.triangle", Tone::caution, ""};
        // The one case that leaves the switch for the shared return below. A support value added
        // without its own case would also get that wording; as the switch has no default,
        // compilers can warn about the gap.
        case citesConfirmed: break;
    }
    return {"Cites statements a person confirmed. The answer's wording is still AI-written: check the sources.",
            "info.circle", Tone::secondary, ""};
}

std::string ignoredCitations(std::size_t count) {
    if (count == 0) return {};
    return "Ignored " + counted(count, "citation") + " that match no source.";
}

std::string sourcesLabel(std::size_t sources, std::size_t cited) {
    if (cited == 0) return "Sources (" + std::to_string(sources) + ")";
    return "Sources (" + std::to_string(sources) + ", " + std::to_string(cited) + " cited)";
}

std::string sentLine(const LibraryAskPrompt::Built& built, const ModelChoice& choice, std::string_view time) {
    return "Sent " + counted(built.sources.size(), "excerpt") + " from " + counted(built.meetingCount(), "meeting") +
           " to " + std::string(choice.providerName()) + std::string(dot) + choice.model + std::string(dot) +
           std::string(time) + ". The model picks its citations; they are not checked by Nolt.";
}

std::string writerLine(const ModelChoice& writer, const std::vector<std::string>& dismissed) {
    const std::string name(writer.providerName());
    // A writer on this computer returns before the dismissed list is consulted, since with nothing
    // sent there is no notice to turn off.
    if (!writer.provider().sendsDataOffDevice()) {
        return "Written answers: " + name + std::string(dot) + OutsideText::isolated(writer.model) + std::string(dot) +
               "runs on this computer; nothing leaves it.";
    }
    // Dismissals are matched by the provider's name and not by its model, so turning the notice
    // off for one model covers the provider's other models too.
    const bool quiet = std::find(dismissed.begin(), dismissed.end(), name) != dismissed.end();
    return "Written answers use " + name + std::string(dot) + OutsideText::isolated(writer.model) +
           ", which runs off this computer. " +
           (quiet ? "Selected excerpts are sent without asking (you turned the notice off)."
                  : "You'll see what leaves this computer before anything is sent.");
}

std::string materialsLine(bool includeMaterials) {
    return includeMaterials
               ? "Meeting material text may be included (Privacy setting on). Demo meetings are never sent."
               : "Meeting material text is not sent (Privacy setting). Demo meetings are never sent.";
}

}  // namespace nolt::LibraryAskTexts
