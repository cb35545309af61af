/*
 * Recognises which lines of a note act as headings and works out their level, their shown text and
 * the kind of statement found below them. `title` yields a lower-cased key for comparing, and
 * `sectionKind` expects such a key, as its search words are lower-case. `text` instead keeps the
 * line's own case for display. `level` and `text` do not check that the line is a heading; that is
 * for `title` to tell.
 */
#include "core/notes/MeetingNoteHeading.h"

#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace nolt::MeetingNoteHeading {

namespace {

// Entries must be lower-case, because a line is lower-cased before the lookup. Adding one also
// means raising the count in the type, or the array no longer compiles.
constexpr std::array<std::string_view, 30> kPlainTitles = {"summary",
                                                           "what matters",
                                                           "decisions",
                                                           "decision",
                                                           "decision log",
                                                           "agreements",
                                                           "action items",
                                                           "action item",
                                                           "actions",
                                                           "open questions",
                                                           "unresolved questions",
                                                           "questions",
                                                           "key themes",
                                                           "wins and concerns",
                                                           "support needed",
                                                           "commitments",
                                                           "customer goals",
                                                           "pain points",
                                                           "workarounds",
                                                           "evidence",
                                                           "follow-ups",
                                                           "follow-up",
                                                           "progress",
                                                           "blockers and risks",
                                                           "owners and next steps",
                                                           "next steps",
                                                           "attendees",
                                                           "participants",
                                                           "who attended",
                                                           "people present"};

// Whether the line, lower-cased, is one of the plain titles. Asked of every line of a note: an
// ASCII line, nearly all of them, is lower-cased byte for byte in place, and one longer than the
// longest title is none.
bool isPlainTitle(std::string_view line) {
    // Built once, on the first call; its views point at the constant titles and stay valid for the
    // whole run.
    static const std::unordered_set<std::string_view> titles(kPlainTitles.begin(), kPlainTitles.end());
    // Worked out at compile time to size the buffer below; currently it is 21, from "owners and
    // next steps".
    constexpr std::size_t longest =
        std::ranges::max(kPlainTitles, {}, [](std::string_view title) { return title.size(); }).size();
    if (Utf8::isASCII(line)) {
        // This must stay ahead of the copy, since a longer line would run past the end of the
        // buffer.
        if (line.size() > longest) return false;
        std::array<char, longest> lowered;
        std::ranges::transform(line, lowered.begin(),
                               [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        // The view covers only the line's own length; the rest of the buffer is never initialised.
        return titles.contains(std::string_view(lowered.data(), line.size()));
    }
    // Outside ASCII a character can take several bytes, so the byte-wise lowering above would not
    // do.
    return titles.contains(CaseMapping::lowercased(line));
}

// Drops the characters of `set` (ASCII only) from both ends.
std::string_view trimmedOf(std::string_view text, std::string_view set) {
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// More than four characters means there is something between the markers. It also protects the
// callers' `size() - 4`: "***" starts and ends with "**" too, and its length would wrap around.
bool isWrappedInBold(std::string_view text) {
    return text.starts_with("**") && text.ends_with("**") && Graphemes::count(text) > 4;
}

// Leading "#" characters and blanks.
std::string_view withoutHashesAndBlanks(std::string_view text) {
    // The text is walked by scalar and not by byte, because white space may be a multi-byte
    // character. "## # Plan" gives "Plan", and a line of hashes alone gives an empty view.
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (scalar.value != U'#' && !Whitespace::contains(Whitespace::Set::whiteSpace, scalar.value)) {
            return text.substr(scalar.offset);
        }
    }
    return {};
}

// Last step of every recognised form: "**Decisions:**" becomes "decisions". A candidate made of
// marks and blanks alone is no title.
std::optional<std::string> finished(std::string_view candidate) {
    const std::string_view core = trimmedOf(candidate, " *:_\t");
    if (core.empty()) {
        return std::nullopt;
    }
    return CaseMapping::lowercased(core);
}

}  // namespace

std::optional<std::string> title(std::string_view line) {
    const std::string_view trimmed = Whitespace::trimmed(line);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // A leading "#" settles the matter: "###" on its own yields no title, and the later forms are
    // not tried.
    if (trimmed.starts_with('#')) {
        return finished(withoutHashesAndBlanks(trimmed));
    }
    if (isWrappedInBold(trimmed)) {
        return finished(trimmed.substr(2, trimmed.size() - 4));
    }
    // A colon at the end makes a heading only of a line of up to 60 characters that does not begin
    // like a list item, so "Risks:" passes and "- Risks:" does not.
    if (trimmed.ends_with(':') && !trimmed.starts_with('-') && !trimmed.starts_with('*') &&
        Graphemes::count(trimmed) <= 60) {
        return finished(trimmed);
    }
    if (isPlainTitle(trimmed)) {
        return finished(trimmed);
    }
    return std::nullopt;
}

// Lines without "#", such as bold ones or those ending in a colon, count as level 2, and more than
// four hashes count as 4. The line must come without leading blanks, or its hashes are not seen.
int level(std::string_view trimmedLine) {
    if (!trimmedLine.starts_with('#')) {
        return 2;
    }
    // In a line of nothing but hashes the search finds no end, and the line's size is taken as the
    // count.
    const std::size_t hashes = std::min(trimmedLine.find_first_not_of('#'), trimmedLine.size());
    return static_cast<int>(std::min<std::size_t>(hashes, 4));
}

// The order matters, as each step uncovers the next: "## **Next steps:**" loses its hashes, then
// the bold markers, then one colon, and leaves "Next steps".
std::string text(std::string_view trimmedLine) {
    using Whitespace::Set::horizontal;
    std::string_view text = Whitespace::trimmed(trimmedLine, horizontal);
    text.remove_prefix(std::min(text.find_first_not_of('#'), text.size()));
    text = Whitespace::trimmed(text, horizontal);
    if (isWrappedInBold(text)) {
        text = text.substr(2, text.size() - 4);
    }
    if (text.ends_with(':')) {
        text.remove_suffix(1);
    }
    return std::string(Whitespace::trimmed(text, horizontal));
}

// Words are matched anywhere in the title, with decisions tested first, so "decisions and action
// items" is a decision section. "next step" also covers "next steps", and a title with none of the
// words gives plain notes.
EvidenceClaim::Kind sectionKind(std::string_view title) {
    const auto mentions = [title](std::initializer_list<std::string_view> words) {
        return std::ranges::any_of(words, [title](std::string_view word) { return title.find(word) != title.npos; });
    };
    if (mentions({"decision", "agreement"})) {
        return EvidenceClaim::Kind::decision;
    }
    if (mentions({"action", "follow-up", "next step", "commitment"})) {
        return EvidenceClaim::Kind::action;
    }
    return EvidenceClaim::Kind::note;
}

}  // namespace nolt::MeetingNoteHeading
