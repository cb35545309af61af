#include "core/notes/NoteEvidence.h"

#include "core/notes/NoteText.h"
#include "core/diagnostics/AudioTimeText.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <set>

namespace nolt::NoteEvidence {

namespace {

constexpr std::array<std::string_view, 9> kHedgePhrases = {
    "not sure", "we'll see", "we will see", "only if", "subject to", "not yet decided", "not decided",
    "to be confirmed", "no promises"};

constexpr std::array<std::string_view, 37> kHedgeWords = {
    "maybe", "perhaps", "possibly", "potentially", "probably", "likely", "unlikely", "might", "could",
    "tentative", "tentatively", "target", "targeting", "targeted", "aim", "aiming", "aims", "hope",
    "hopefully", "ideally", "roughly", "approximately", "around", "if", "unless", "pending", "provisional",
    "provisionally", "assuming", "depends", "depending", "tbd", "estimate", "estimated", "guess", "try",
    "trying"};

struct Finding {
    std::size_t position;  // byte offset in the normalised text; orders like characters
    std::string_view hedge;
};

}  // namespace

std::string clock(double seconds) { return AudioTimeText::clock(seconds, true); }

std::string sourceLabel(std::string_view source) {
    if (source == "microphone") {
        return "Mic";
    }
    if (source == "system") {
        return "System audio";
    }
    if (source == "imported") {
        return "Imported";
    }
    return NoteText::capitalized(source);
}

std::vector<std::string> hedges(std::string_view text) {
    std::string normalized = CaseMapping::lowercased(text);
    for (std::size_t at = normalized.find("\u2019"); at != std::string::npos; at = normalized.find("\u2019", at)) {
        normalized.replace(at, 3, "'");
    }

    std::vector<Finding> findings;
    std::set<std::string_view, std::less<>> covered;
    for (const std::string_view phrase : kHedgePhrases) {
        const std::size_t at = normalized.find(phrase);
        if (at == std::string::npos) {
            continue;
        }
        findings.push_back({at, phrase});
        for (std::size_t start = 0; start <= phrase.size();) {
            const std::size_t space = std::min(phrase.find(' ', start), phrase.size());
            covered.insert(phrase.substr(start, space - start));
            start = space + 1;
        }
    }

    // Words are runs of letters and apostrophes.
    std::size_t wordStart = std::string::npos;
    const auto endWord = [&](std::size_t end) {
        if (wordStart == std::string::npos) {
            return;
        }
        const std::string_view word = std::string_view(normalized).substr(wordStart, end - wordStart);
        const auto listed = std::ranges::find(kHedgeWords, word);
        if (listed != kHedgeWords.end() && !covered.contains(word) &&
            std::ranges::none_of(findings, [&](const Finding& f) { return f.hedge == word; })) {
            findings.push_back({wordStart, *listed});
        }
        wordStart = std::string::npos;
    };
    for (const Utf8::Scalar scalar : Utf8::scalars(normalized)) {
        if (scalar.value == U'\'' || CharacterProperties::isLetter(scalar.value)) {
            if (wordStart == std::string::npos) {
                wordStart = scalar.offset;
            }
        } else {
            endWord(scalar.offset);
        }
    }
    endWord(normalized.size());

    std::ranges::stable_sort(findings, {}, &Finding::position);
    std::vector<std::string> found;
    for (const Finding& finding : findings) {
        found.emplace_back(finding.hedge);
    }
    return found;
}

}  // namespace nolt::NoteEvidence
