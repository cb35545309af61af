/*
 * Turns a note line into styled or plain text in three passes. Line first scans the whole text and
 * records which characters are escaped and where the closing delimiters stand. parse() then goes
 * from left to right, asks Line for the partner of each opener and recurses into emphasis and link
 * labels, which yields a tree of Node. render() walks that tree and writes either tags with
 * escaped characters or the bare characters. Positions are indices into the whole text, in nested
 * calls too, so the one Line serves every depth.
 */
#include "app/base/NoteMarkup.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace nolt::NoteMarkup {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
// Bytes from 0x80 up, the parts of a non-ASCII UTF-8 character, count as letters, so an underscore
// inside an accented word neither starts nor ends emphasis.
bool isAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (static_cast<unsigned char>(c) >= 0x80);
}
bool isPunctuation(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

// What a stretch of the line renders as.
struct Node {
    enum class Kind { text, emphasis, strong, strike, code, link } kind = Kind::text;
    std::string text;  // text and code: the characters; link: the address
    std::vector<Node> children;
};

// The delimiter runs of a line, found once, so that each opener finds its partner by a binary
// search instead of a scan (a scan per opener would be quadratic on a line of lone asterisks).
class Line {
public:
    explicit Line(std::string_view text) : text_(text), escaped_(text.size(), false) {
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            // The test of escaped_[i] makes backslashes pair up: in "\\*" the first backslash
            // escapes the second, which then cannot escape the asterisk.
            if (text[i] == '\\' && !escaped_[i] && isPunctuation(text[i + 1])) escaped_[i + 1] = true;
        }
        std::vector<std::size_t> openParentheses;
        for (std::size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c == '(' && !escaped_[i]) openParentheses.push_back(i);
            if (escaped_[i] || (c != '*' && c != '_' && c != '~' && c != '`' && c != ']' && c != ')')) {
                ++i;
                continue;
            }
            std::size_t length = 1;
            // Brackets and parentheses are taken one by one, since each closes on its own; the
            // other delimiters are taken as a whole run, whose length decides what it can pair
            // with.
            if (c != ']' && c != ')') {
                while (i + length < text.size() && text[i + length] == c && !escaped_[i + length]) ++length;
            }
            // The index only grows, so each list of positions is filled in ascending order, which
            // the binary search in first() relies on.
            if (c == ']') closingBrackets_.push_back(i);
            if (c == ')') {
                closingParentheses_.push_back(i);
                // The stack gives balanced pairs: in "(a(b)c)" the ) at 4 takes the ( at 2, and
                // the ) at 6 takes the ( at 0.
                if (!openParentheses.empty()) {
                    matchingParenthesis_[openParentheses.back()] = i;
                    openParentheses.pop_back();
                }
            }
            if (c == '`') codeRuns_[length].push_back(i);
            if (c != ']' && c != ')' && c != '`' && canClose(i, length)) {
                if (const std::optional<std::size_t> slot = emphasisSlot(c, length)) closers_[*slot].push_back(i);
            }
            i += length;
        }
    }

    std::string_view text() const { return text_; }
    bool escaped(std::size_t i) const { return escaped_[i]; }

    std::size_t runLength(std::size_t i) const {
        std::size_t length = 1;
        while (i + length < text_.size() && text_[i + length] == text_[i] && !escaped_[i + length]) ++length;
        return length;
    }

    // An opener must touch the text after it. An underscore must also not follow a letter or
    // digit, so the ones in "snake_case_name" stay as typed.
    bool canOpen(std::size_t i, std::size_t length) const {
        const std::size_t after = i + length;
        if (after >= text_.size() || isSpace(text_[after])) return false;
        return text_[i] != '_' || i == 0 || !isAlphanumeric(text_[i - 1]);
    }

    // Which list of closers a run of `length` characters `c` belongs to: single and double
    // asterisks and underscores, double tildes; other runs never pair.
    static std::optional<std::size_t> emphasisSlot(char c, std::size_t length) {
        if (c == '~') return length == 2 ? std::optional<std::size_t>(4) : std::nullopt;
        if (length > 2) return std::nullopt;
        // * gives 0, ** gives 1, _ gives 2 and __ gives 3; with ~~ at 4 this fills the five lists
        // of closers_. Any other character would land in the underscore slots, so callers pass
        // only these three.
        return (c == '*' ? 0 : 2) + (length - 1);
    }

    std::optional<std::size_t> closer(std::size_t slot, std::size_t from, std::size_t end) const {
        return first(closers_[slot], from, end);
    }
    std::optional<std::size_t> codeCloser(std::size_t length, std::size_t from, std::size_t end) const {
        const auto found = codeRuns_.find(length);
        if (found == codeRuns_.end()) return std::nullopt;
        return first(found->second, from, end);
    }
    std::optional<std::size_t> closingBracket(std::size_t from, std::size_t end) const {
        return first(closingBrackets_, from, end);
    }
    // The parenthesis that closes the one at `open`: its balanced match (an address may hold
    // balanced parentheses), else the first one after it.
    std::optional<std::size_t> closingParenthesis(std::size_t open, std::size_t end) const {
        const auto match = matchingParenthesis_.find(open);
        // In "[a](b(c))" the ( at 3 matches the ) at 8, and the address is "b(c)". In "[a](b(c)"
        // it has no match, so the first ) after it, at 7, ends the address, which is then "b(c".
        if (match != matchingParenthesis_.end() && match->second < end) return match->second;
        return first(closingParentheses_, open + 1, end);
    }

private:
    // The mirror of canOpen: in "_a_b" the second underscore is followed by a letter and cannot
    // close.
    bool canClose(std::size_t i, std::size_t length) const {
        if (i == 0 || isSpace(text_[i - 1])) return false;
        const std::size_t after = i + length;
        return text_[i] != '_' || after >= text_.size() || !isAlphanumeric(text_[after]);
    }

    // Looks in the half-open range [from, end), so a nested stretch finds no partner beyond its
    // own end.
    static std::optional<std::size_t> first(const std::vector<std::size_t>& positions, std::size_t from,
                                            std::size_t end) {
        const auto found = std::lower_bound(positions.begin(), positions.end(), from);
        if (found == positions.end() || *found >= end) return std::nullopt;
        return *found;
    }

    // A view, not a copy: the text must outlive the Line.
    std::string_view text_;
    std::vector<bool> escaped_;
    std::array<std::vector<std::size_t>, 5> closers_;
    std::map<std::size_t, std::vector<std::size_t>> codeRuns_;
    std::vector<std::size_t> closingBrackets_;
    std::vector<std::size_t> closingParentheses_;
    std::unordered_map<std::size_t, std::size_t> matchingParenthesis_;
};

// The scheme is compared without regard to ASCII case, and something must follow it: "mailto:"
// alone is refused, as is an address without a scheme.
bool allowedAddress(std::string_view address) {
    auto startsWith = [&](std::string_view scheme) {
        if (address.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            char c = address[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    return startsWith("https://") || startsWith("http://") || startsWith("mailto:");
}

// Joins the text to a preceding text node. parse() adds ordinary characters one at a time, and
// escapeInto() sees a run of spaces only within one node, so separate nodes would let the run
// collapse.
void appendText(std::vector<Node>& nodes, std::string_view text) {
    if (text.empty()) return;
    if (nodes.empty() || nodes.back().kind != Node::Kind::text) nodes.push_back(Node{});
    nodes.back().text.append(text);
}

// Parses [begin, end), the content without its enclosing delimiters. At the depth limit the
// stretch becomes plain text with delimiters and backslashes left in, which bounds the recursion
// here and in render().
std::vector<Node> parse(const Line& line, std::size_t begin, std::size_t end, std::size_t depth) {
    std::vector<Node> nodes;
    const std::string_view text = line.text();
    if (depth >= maximumDepth) {
        appendText(nodes, text.substr(begin, end - begin));
        return nodes;
    }
    std::size_t i = begin;
    while (i < end) {
        const char c = text[i];
        // The backslash is dropped and the character after it is shown. A backslash before a
        // letter escapes nothing and is added as ordinary text further down.
        if (c == '\\' && i + 1 < end && line.escaped(i + 1)) {
            appendText(nodes, text.substr(i + 1, 1));
            i += 2;
            continue;
        }
        if (line.escaped(i)) {
            appendText(nodes, text.substr(i, 1));
            ++i;
            continue;
        }
        if (c == '`') {
            const std::size_t length = std::min(line.runLength(i), end - i);
            // A code span closes at a backtick run of equal length: "``a`b``" holds "a`b". The
            // content is copied raw, so delimiters and backslashes inside it stay as typed.
            if (const std::optional<std::size_t> close = line.codeCloser(length, i + length, end)) {
                nodes.push_back(
                    Node{.kind = Node::Kind::code, .text = std::string(text.substr(i + length, *close - i - length))});
                i = *close + length;
            } else {
                appendText(nodes, text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '*' || c == '_' || c == '~') {
            const std::size_t length = std::min(line.runLength(i), end - i);
            const std::optional<std::size_t> slot = Line::emphasisSlot(c, length);
            std::optional<std::size_t> close;
            // The slot keeps lengths apart: in "*a **b** c*" the opener at 0 looks only among
            // single asterisks and finds the one at 10; the double pair is found when the content
            // is parsed one level deeper.
            if (slot && line.canOpen(i, length)) close = line.closer(*slot, i + length, end);
            if (close && *close > i + length) {
                const Node::Kind kind = c == '~'      ? Node::Kind::strike
                                        : length == 2 ? Node::Kind::strong
                                                      : Node::Kind::emphasis;
                nodes.push_back(Node{.kind = kind, .children = parse(line, i + length, *close, depth + 1)});
                i = *close + length;
            } else {
                // The whole run is consumed, so "***" is not split into a double and a single
                // asterisk.
                appendText(nodes, text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '[') {
            // The label ends at the first unescaped ], so a label cannot itself contain a link.
            const std::optional<std::size_t> bracket = line.closingBracket(i + 1, end);
            if (bracket && *bracket + 1 < end && text[*bracket + 1] == '(' && !line.escaped(*bracket + 1)) {
                if (const std::optional<std::size_t> paren = line.closingParenthesis(*bracket + 1, end)) {
                    std::string_view address = text.substr(*bracket + 2, *paren - *bracket - 2);
                    while (!address.empty() && isSpace(address.front())) address.remove_prefix(1);
                    while (!address.empty() && isSpace(address.back())) address.remove_suffix(1);
                    // White space inside the address, as before a quoted title, means no link:
                    // only the [ is taken as text, and parsing goes on right after it.
                    if (std::none_of(address.begin(), address.end(), isSpace)) {
                        std::vector<Node> label = parse(line, i + 1, *bracket, depth + 1);
                        if (allowedAddress(address)) {
                            nodes.push_back(Node{
                                .kind = Node::Kind::link, .text = std::string(address), .children = std::move(label)});
                        } else {
                            // The refused address is dropped and the label's nodes move up to this
                            // level; text goes through appendText so that it merges with the text
                            // before it.
                            for (Node& node : label) {
                                if (node.kind == Node::Kind::text) {
                                    appendText(nodes, node.text);
                                } else {
                                    nodes.push_back(std::move(node));
                                }
                            }
                        }
                        i = *paren + 1;
                        continue;
                    }
                }
            }
        }
        appendText(nodes, text.substr(i, 1));
        ++i;
    }
    return nodes;
}

// Double quotes are escaped because a link's address is written inside a quoted attribute. Three
// spaces in a row become one plain and two non-breaking spaces, a tab counts as one space, and \r
// is dropped so that \r\n gives a single line break.
void escapeInto(std::string& out, std::string_view text) {
    bool previousSpace = false;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "<br>"; break;
            case '\r': break;
            case ' ':
            case '\t':
                // Runs of spaces stay as typed: every space after the first does not collapse.
                out += previousSpace ? "&nbsp;" : " ";
                previousSpace = true;
                continue;
            default: out += c;
        }
        previousSpace = false;
    }
}

// Without markup, neither tags nor link addresses are written and the characters go out unescaped,
// so that result must not be handed to a view that reads markup.
void render(std::string& out, const std::vector<Node>& nodes, bool markup) {
    for (const Node& node : nodes) {
        auto wrap = [&](std::string_view open, std::string_view close) {
            if (markup) out += open;
            render(out, node.children, markup);
            if (markup) out += close;
        };
        switch (node.kind) {
            case Node::Kind::text:
                if (markup) {
                    escapeInto(out, node.text);
                } else {
                    out += node.text;
                }
                break;
            case Node::Kind::emphasis: wrap("<i>", "</i>"); break;
            case Node::Kind::strong: wrap("<b>", "</b>"); break;
            case Node::Kind::strike: wrap("<s>", "</s>"); break;
            case Node::Kind::code:
                if (markup) {
                    out += "<tt>";
                    escapeInto(out, node.text);
                    out += "</tt>";
                } else {
                    out += node.text;
                }
                break;
            case Node::Kind::link:
                if (markup) {
                    out += "<a href=\"";
                    escapeInto(out, node.text);
                    out += "\">";
                }
                render(out, node.children, markup);
                if (markup) out += "</a>";
                break;
        }
    }
}

std::string rendered(std::string_view text, bool markup) {
    const Line line(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    render(out, parse(line, 0, text.size(), 0), markup);
    return out;
}

}  // namespace

std::string styledText(std::string_view text) { return rendered(text, true); }

std::string plainText(std::string_view text) { return rendered(text, false); }

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    escapeInto(out, text);
    return out;
}

}  // namespace nolt::NoteMarkup
