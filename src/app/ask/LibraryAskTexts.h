// The texts of the ask window, made from the ask model's values: labels of the filter menus,
// the active action's caption, the result sections, the evidence badge, the passage notes, the
// written-answer card and the footer. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ask/SavedAction.h"
#include "core/ask/AskEvidence.h"
#include "core/ask/AskFilters.h"
#include "core/ask/InstantAnswer.h"
#include "core/ask/LibraryAskAnswer.h"
#include "core/ask/LibraryAskPrompt.h"
#include "core/base/Timestamp.h"
#include "core/model/ModelChoice.h"
#include "core/text/TimeZone.h"

namespace nolt::LibraryAskTexts {

// The colour a text is drawn in, by role.
enum class Tone { plain, secondary, confirmed, caution, alarm, plum };

struct Label {
    std::string text;
    std::string symbol;
    Tone tone = Tone::secondary;
    std::string help;
    bool operator==(const Label&) const = default;
};

inline constexpr std::string_view examples[] = {"Where did we decide the launch date?", "Action items for Maya",
                                                "pricing"};

// "Any time", "Past 30 days", "Past year" or "Since <abbreviated date>".
std::string dateLabel(const AskFilters& filters, Timestamp now, const TimeZone& zone, std::string_view locale);
// The chosen templates' titles in template order, or "Any template".
std::string templateLabel(const AskFilters& filters);
// The start of today moved back by N - 1 days: the date presets of 7, 30, 90 and 365 days.
Timestamp presetStart(int days, Timestamp now, const TimeZone& zone);
// "<name> · Past 7 days · sampled sources".
std::string actionCaption(const SavedAction& action);

struct Section {
    std::string title;
    std::string symbol;
    const std::vector<AskMeetingGroup>* groups = nullptr;
};
// Decisions, action items and mentions, action items first for a question about actions.
std::vector<Section> orderedSections(const InstantAnswer& answer);
// "Nothing in your meetings matches" with its description.
std::string emptyDescription(int hiddenUnverified);
// "2 unverified statements hidden by Confirmed only."; empty for none.
std::string hiddenNote(int hiddenUnverified);

Label badge(const AskEvidence& item);
// "confirmed against this passage" or "closest passage (suggested, not confirmed)".
Label passageNote(const AskPassage& passage);
// The template's title for a template tag; none for general, none or an unknown template.
std::optional<std::string> templateTag(const std::optional<std::string>& templateKey);

// "Writing with OpenAI from 3 sources…".
std::string writingProgress(const ModelChoice& choice, std::size_t sources);
Label supportBanner(LibraryAskAnswer::Support support);
// "Ignored 1 citation that match no source."; empty for none.
std::string ignoredCitations(std::size_t count);
// "Sources (5, 2 cited)" or "Sources (5)".
std::string sourcesLabel(std::size_t sources, std::size_t cited);
// "Sent 3 excerpts from 2 meetings to OpenAI · gpt-4o · 14:05. The model picks ...".
std::string sentLine(const LibraryAskPrompt::Built& built, const ModelChoice& choice, std::string_view time);
std::string writerLine(const ModelChoice& writer, const std::vector<std::string>& dismissed);
std::string materialsLine(bool includeMaterials);

}  // namespace nolt::LibraryAskTexts
