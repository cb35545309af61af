// What of a note template reaches the AI note writer: the writing guidance and the desired
// outline, cleaned and cut to size, and the fixed block (`promptSection`) that carries them
// into the writer's prompt below the writer's own rules. Person-written text never shapes the
// prompt beyond this block: the four tag texts that delimit it are removed from whatever the
// person typed, and its preamble puts every rule above it first. Not stored.
// Lengths count user-perceived characters. A plain value: any thread.
#pragma once

#include "core/model/MeetingTemplate.h"
#include "core/model/ModelDefaults.h"
#include "core/model/NoteTemplate.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace nolt {

struct NoteWritingPlan {
    // Never empty when made by the constructors below.
    std::string guidance;
    // Empty for a preset's plan.
    std::string outline;

    NoteWritingPlan() = default;
    NoteWritingPlan(std::string guidance, std::string outline)
        : guidance(std::move(guidance)), outline(std::move(outline)) {}
    // The template's writing instructions cleaned and cut to 2,000 characters (the base
    // preset's instructions when nothing is left) and its outline cleaned and cut to 10,000.
    explicit NoteWritingPlan(const NoteTemplate& noteTemplate);
    // The preset's writing instructions; no outline.
    explicit NoteWritingPlan(MeetingTemplate preset);

    // The block for the writer's prompt: a fixed preamble, the guidance between guidance tags
    // and, when the outline cleaned and cut to `maximumOutline` characters is not empty, a
    // fixed sentence and that outline between outline tags. It neither starts nor ends with a
    // line break.
    std::string promptSection(
        std::size_t maximumOutline = ModelDefaults::NoteWritingPlan::promptSectionMaximumOutline) const;

    // Person-written text cleaned: every occurrence of the four tag texts removed, ignoring
    // letter case, also those that a removal forms; then trimmed, cut to `maximum`
    // characters and trimmed again. Idempotent for texts no longer than `maximum`.
    static std::string clamp(std::string_view text, std::size_t maximum);

    bool operator==(const NoteWritingPlan&) const = default;
};

}  // namespace nolt
