#include "core/transcript/TranscriptSearch.h"

#include "core/model/Meeting.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Locales.h"
#include "core/text/TextFolding.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"
#include "core/transcript/MeetingClock.h"

#include <algorithm>

namespace nolt::TranscriptSearch {

namespace {

// `text` in ASCII lower case into `out`; false, leaving `out` unspecified, when `text` is not
// ASCII. Two plain passes, which the compiler vectorises.
bool asciiLowercase(std::string_view text, std::string& out) {
    unsigned char bits = 0;
    for (const char c : text) {
        bits |= static_cast<unsigned char>(c);
    }
    if (bits >= 0x80) {
        return false;
    }
    out.resize(text.size());
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return true;
}

bool isASCIIAlphanumeric(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isStopWord(std::string_view word) {
    return std::find(stopWords.begin(), stopWords.end(), word) != stopWords.end();
}

// The forms of one text that the search compares: locale-independent lower case for words,
// and the person's locale's case-insensitive form for the whole query. Buffers are reused
// from text to text; passages are mostly ASCII, which needs no ICU in any locale but the
// Turkic ones (where "I" folds to a dotless i).
class TextForms {
public:
    TextForms() {
        const std::string locale = Locales::current();
        const std::string language = Locales::languageCode(locale);
        // Every other locale folds like no locale, which spares the locale's lookup per text.
        if (language == "tr" || language == "az") {
            foldLocale_ = locale;
        }
    }

    void load(std::string_view text) {
        ascii_ = asciiLowercase(text, lowered_);
        if (ascii_ && foldLocale_.empty()) {
            return;
        }
        if (!ascii_) {
            lowered_ = CaseMapping::lowercased(text);
        }
        folded_ =
            TextFolding::folded(text, {.caseInsensitive = true, .diacriticInsensitive = false, .locale = foldLocale_});
    }

    const std::string& lowered() const { return lowered_; }
    const std::string& folded() const { return ascii_ && foldLocale_.empty() ? lowered_ : folded_; }

private:
    std::string foldLocale_;
    bool ascii_ = true;
    std::string lowered_;
    std::string folded_;
};

// The distinct words of the query that count as terms.
std::vector<std::string> termsOf(const std::string& lowered) {
    std::vector<std::string> terms;
    for (const std::string_view word : CharacterProperties::alphanumericRuns(lowered)) {
        if (!isStopWord(word) && std::find(terms.begin(), terms.end(), word) == terms.end()) {
            terms.emplace_back(word);
        }
    }
    return terms;
}

// Whether the character that starts at `at`, respectively ends just before `end`, is a
// letter, mark or digit.
bool isAlphanumericAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        return isASCIIAlphanumeric(byte);
    }
    return CharacterProperties::isAlphanumeric(Utf8::Scalars::Iterator(text, at)->value);
}

bool isAlphanumericBefore(std::string_view text, std::size_t end) {
    const auto byte = static_cast<unsigned char>(text[end - 1]);
    if (byte < 0x80) {
        return isASCIIAlphanumeric(byte);
    }
    const std::optional<Utf8::Scalar> scalar = Utf8::lastScalar(text.substr(0, end));
    return scalar && CharacterProperties::isAlphanumeric(scalar->value);
}

// Whether `term` (itself one word) is one of the words of `lowered`: it stands there with no
// letter, mark or digit right before or after it. Found with the library's fast substring
// search rather than by splitting every passage into words.
bool hasWord(std::string_view lowered, std::string_view term) {
    for (std::size_t at = lowered.find(term); at != std::string_view::npos; at = lowered.find(term, at + 1)) {
        const std::size_t end = at + term.size();
        if ((at == 0 || !isAlphanumericBefore(lowered, at)) &&
            (end == lowered.size() || !isAlphanumericAt(lowered, end))) {
            return true;
        }
    }
    return false;
}

std::size_t termsFound(std::string_view lowered, const std::vector<std::string>& terms) {
    return static_cast<std::size_t>(
        std::count_if(terms.begin(), terms.end(), [&](const std::string& term) { return hasWord(lowered, term); }));
}

}  // namespace

std::vector<TranscriptHit> hits(const Meeting& meeting, std::string_view query) {
    const MeetingClock clock(meeting);
    const std::string_view trimmed = Whitespace::trimmed(query);
    std::vector<TranscriptHit> found;
    if (trimmed.empty()) {
        std::vector<std::pair<double, const TranscriptSegment*>> placed;
        placed.reserve(meeting.transcriptSegments.size());
        for (const TranscriptSegment& segment : meeting.transcriptSegments) {
            placed.emplace_back(clock.seconds(segment), &segment);
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return MeetingClock::precedes(a.first, b.first); });
        found.reserve(placed.size());
        for (const auto& [seconds, segment] : placed) {
            found.push_back({segment, seconds, 0});
        }
        return found;
    }

    TextForms forms;
    forms.load(query);
    const std::vector<std::string> terms = termsOf(forms.lowered());
    forms.load(trimmed);
    const std::string foldedQuery = forms.folded();
    struct Match {
        double score;
        double meetingSeconds;
        const TranscriptSegment* segment;
    };
    std::vector<Match> matches;
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        forms.load(segment.text);
        const bool containsQuery = forms.folded().find(foldedQuery) != std::string::npos;
        const double score = terms.empty() ? (containsQuery ? 1.0 : 0.0)
                                           : static_cast<double>(termsFound(forms.lowered(), terms)) /
                                                     static_cast<double>(terms.size()) +
                                                 (containsQuery ? 0.5 : 0.0);
        if (score > 0) {
            matches.push_back({score, clock.seconds(segment), &segment});
        }
    }
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return MeetingClock::precedes(a.meetingSeconds, b.meetingSeconds);
    });
    found.reserve(matches.size());
    for (const Match& match : matches) {
        found.push_back({match.segment, match.meetingSeconds, match.score});
    }
    return found;
}

}  // namespace nolt::TranscriptSearch
