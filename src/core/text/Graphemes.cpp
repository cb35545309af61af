#include "core/text/Graphemes.h"

#include "core/text/IcuText.h"

#include <unicode/brkiter.h>

#include <memory>

namespace nolt::Graphemes {

namespace {

// ASCII clusters are single bytes, except that CR LF is one cluster.
bool startsCluster(std::string_view text, std::size_t offset) {
    return offset == 0 || !(text[offset] == '\n' && text[offset - 1] == '\r');
}

icu::BreakIterator& iteratorOver(icutext::Utf8Text& text) {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        icutext::check(status, "BreakIterator::createCharacterInstance");
        return made;
    }();
    UErrorCode status = U_ZERO_ERROR;
    iterator->setText(text.get(), status);
    icutext::check(status, "BreakIterator::setText");
    return *iterator;
}

// Calls `visit(begin, end)` for each character until it returns false.
template <typename Visit>
void forEachCharacter(std::string_view text, Visit&& visit) {
    if (icutext::isASCII(text)) {
        std::size_t begin = 0;
        for (std::size_t offset = 1; offset <= text.size(); ++offset) {
            if (offset == text.size() || startsCluster(text, offset)) {
                if (!visit(begin, offset)) {
                    return;
                }
                begin = offset;
            }
        }
        return;
    }
    icutext::Utf8Text utext(text);
    icu::BreakIterator& iterator = iteratorOver(utext);
    int32_t begin = iterator.first();
    for (int32_t end = iterator.next(); end != icu::BreakIterator::DONE; end = iterator.next()) {
        if (!visit(static_cast<std::size_t>(begin), static_cast<std::size_t>(end))) {
            return;
        }
        begin = end;
    }
}

}  // namespace

std::size_t count(std::string_view text) {
    if (icutext::isASCII(text)) {
        std::size_t pairs = 0;
        for (std::size_t offset = 1; offset < text.size(); ++offset) {
            pairs += startsCluster(text, offset) ? 0 : 1;
        }
        return text.size() - pairs;
    }
    std::size_t characters = 0;
    forEachCharacter(text, [&](std::size_t, std::size_t) {
        ++characters;
        return true;
    });
    return characters;
}

std::string_view prefix(std::string_view text, std::size_t limit) {
    std::size_t taken = 0;
    std::size_t end = 0;
    if (limit == 0) {
        return text.substr(0, 0);
    }
    forEachCharacter(text, [&](std::size_t, std::size_t characterEnd) {
        end = characterEnd;
        return ++taken < limit;
    });
    return text.substr(0, end);
}

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    forEachCharacter(text, [&](std::size_t begin, std::size_t end) {
        out.push_back(text.substr(begin, end - begin));
        return true;
    });
    return out;
}

}  // namespace nolt::Graphemes
