/*
 * Walks an RTF document once, byte by byte, and writes its visible text as UTF-8. The main loop
 * handles braces and plain characters and hands backslashes to the control parser, which splits
 * them into symbols and words. Formatting state lives on a stack of groups: an opening brace
 * copies the top entry and a closing brace drops it, so a setting ends with its group. Output
 * passes through one function that honours skipped groups and joins surrogate pairs.
 */
#include "app/documents/RichTextReader.h"

#include "core/text/Utf8.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <charconv>
#include <vector>

namespace nolt::RichTextReader {

namespace {

// Windows-1252 at 0x80-0x9F; the other bytes are Latin-1. Unassigned places read as U+FFFD.
constexpr std::array<char32_t, 32> kWindows1252 = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                                   0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// For example, byte 0x92 takes entry 18 of the table, U+2019, while 0xE9 lies outside the range
// and stays U+00E9.
char32_t fromCodePage(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F ? kWindows1252[byte - 0x80] : byte; }

// Names are compared as whole words, so "header" does not cover "headerl" and a further variant
// needs its own entry.
constexpr std::string_view kSkippedDestinations[] = {
    "fonttbl",   "colortbl",          "stylesheet", "info",      "pict",      "header",
    "headerl",   "headerr",           "headerf",    "footer",    "footerl",   "footerr",
    "footerf",   "fldinst",           "object",     "themedata", "datastore", "latentstyles",
    "listtable", "listoverridetable", "rsidtbl",    "generator", "xmlnstbl",  "filetbl",
    "revtbl",    "pgdsctbl",          "nonshppict", "bkmkstart", "bkmkend",   "expandedcolortbl"};

// Control words that stand for one character.
struct SymbolWord {
    std::string_view word;
    char32_t scalar;
};
constexpr SymbolWord kSymbolWords[] = {{"emdash", 0x2014},   {"endash", 0x2013}, {"bullet", 0x2022},
                                       {"lquote", 0x2018},   {"rquote", 0x2019}, {"ldblquote", 0x201C},
                                       {"rdblquote", 0x201D}};

// The state an inner group inherits and may change without affecting the outer one.
struct Group {
    bool skipped = false;
    int fallbackLength = 1;  // characters after a \u escape that stand in for it
};

// Serves a single run, since the output is moved out at the end. It keeps a view of the document,
// which must outlive it.
class Reader {
public:
    explicit Reader(std::string_view document) : text_(document) {}

    std::string run() {
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '{') {
                // The copy is what makes everything nested in a skipped destination skipped too.
                groups_.push_back(current());
                pendingFallback_ = 0;
            } else if (c == '}') {
                // The outermost entry is never removed, so surplus closing braces cannot leave the
                // stack empty and the current group always exists.
                if (groups_.size() > 1) groups_.pop_back();
                pendingFallback_ = 0;
            } else if (c == '\\') {
                control();
            } else if (c != '\r' && c != '\n') {
                // Raw line breaks in the source are mere layout in RTF and were passed over;
                // breaks in the text come from control words.
                character(fromCodePage(static_cast<unsigned char>(c)));
            }
        }
        return std::move(out_);
    }

private:
    Group& current() { return groups_.back(); }

    void emit(char32_t scalar) {
        if (current().skipped) return;
        // A high half must be followed directly by a low half. If anything else arrives, the
        // waiting half becomes U+FFFD and the new character is then handled normally.
        if (highSurrogate_ && (scalar < 0xDC00 || scalar > 0xDFFF)) {
            Utf8::append(out_, 0xFFFD);
            highSurrogate_ = 0;
        }
        if (scalar >= 0xD800 && scalar <= 0xDBFF) {
            highSurrogate_ = scalar;
        } else if (scalar >= 0xDC00 && scalar <= 0xDFFF) {
            Utf8::append(out_,
                         highSurrogate_ ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (scalar - 0xDC00) : 0xFFFD);
            highSurrogate_ = 0;
        } else {
            Utf8::append(out_, scalar);
        }
    }

    // A literal character, or the fallback of a preceding \u escape.
    void character(char32_t scalar) {
        if (pendingFallback_ > 0) {
            --pendingFallback_;
            return;
        }
        emit(scalar);
    }

    void control() {
        if (at_ >= text_.size()) return;
        const char c = text_[at_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++at_;
            symbol(c);
            return;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_]))) ++at_;
        const std::string_view word = text_.substr(start, at_ - start);
        // The parameter stays empty when there are no digits, when a minus sign stands alone or
        // when the number does not fit an int. The characters are consumed all the same, so they
        // never show up as text.
        std::optional<int> parameter;
        const std::size_t digits = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        if (at_ > digits) {
            int value = 0;
            const auto [end, error] = std::from_chars(text_.data() + digits, text_.data() + at_, value);
            if (error == std::errc() && end == text_.data() + at_) parameter = value;
        }
        // One space at most is taken: in "\tab  x" the second space is text.
        if (at_ < text_.size() && text_[at_] == ' ') ++at_;  // the delimiting space belongs to the word
        this->word(word, parameter);
    }

    void symbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}': character(static_cast<unsigned char>(c)); break;
            case '~': character(0x00A0); break;
            case '_': character(0x2011); break;
            // Marks the enclosing group, so the skipping lasts until its closing brace.
            case '*': current().skipped = true; break;
            case '\r':
            case '\n': emit('\n'); break;
            case '\'': {
                // Two hexadecimal digits are needed. If they are malformed, the position stays
                // just after the apostrophe and what follows is read as ordinary text.
                if (at_ + 2 > text_.size()) break;
                unsigned value = 0;
                const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 2, value, 16);
                if (error == std::errc() && end == text_.data() + at_ + 2) {
                    at_ += 2;
                    character(fromCodePage(static_cast<unsigned char>(value)));
                }
                break;
            }
            default: break;  // \- (optional hyphen) and the rest show nothing
        }
    }

    void word(std::string_view word, std::optional<int> parameter) {
        if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
            std::end(kSkippedDestinations)) {
            current().skipped = true;
        } else if (word == "par" || word == "line" || word == "row" || word == "sect" || word == "page") {
            emit('\n');
        } else if (word == "tab" || word == "cell") {
            emit('\t');
        } else if (word == "uc" && parameter) {
            current().fallbackLength = std::max(0, *parameter);
        } else if (word == "u" && parameter) {
            // RTF writes these values as signed 16-bit numbers, so code units above 32,767 appear
            // negative: -10179 + 65,536 is 55,357, or 0xD83D.
            const int value = *parameter < 0 ? *parameter + 65'536 : *parameter;
            pendingFallback_ = 0;
            emit(static_cast<char32_t>(value));
            pendingFallback_ = current().fallbackLength;
        } else if (const auto symbol = std::find_if(std::begin(kSymbolWords), std::end(kSymbolWords),
                                                    [&](const SymbolWord& entry) { return entry.word == word; });
                   symbol != std::end(kSymbolWords)) {
            emit(symbol->scalar);
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<Group> groups_{Group{}};
    std::string out_;
    int pendingFallback_ = 0;
    // The first half of a surrogate pair waiting for its second; 0 when none is waiting.
    char32_t highSurrogate_ = 0;
};

}  // namespace

std::optional<std::string> plainText(std::string_view document) {
    // The header needs no further handling: its control word matches nothing in the reader and is
    // dropped.
    if (!document.starts_with("{\\rtf")) return std::nullopt;
    return Reader(document).run();
}

}  // namespace nolt::RichTextReader
