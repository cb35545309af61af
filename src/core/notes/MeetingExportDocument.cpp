/*
 * Renders the block list in two ways, as Markdown and as plain text, each by visiting every
 * block's variant. The Markdown is made in two passes: the blocks become lines, and then the lines
 * are joined, with empty lines added after list and quote groups by looking at how each line
 * begins. A new block type needs a branch in both visitors, and in `kindOf` if its lines are to
 * form a group.
 */
#include "core/notes/MeetingExportDocument.h"

#include "core/base/Overloaded.h"
#include "core/text/Whitespace.h"

#include <algorithm>

namespace nolt {

namespace {

// Markdown does not read a marker as opening emphasis when a space follows it, so outer spaces are
// moved outside: the italic run " unverified" becomes " _unverified_".
std::string markdownOf(const MeetingExportDocument::Run& run) {
    if (!run.bold && !run.italic) {
        return run.text;
    }
    const std::string_view text = run.text;
    const std::string_view core = Whitespace::trimmed(text, Whitespace::Set::horizontal);
    // A run of blanks alone has nothing to wrap, and markers around it would show up as literal
    // characters.
    if (core.empty()) {
        return run.text;
    }
    const std::string_view marker = run.bold ? "**" : "_";
    const std::size_t leading = std::min(text.find_first_not_of(' '), text.size());
    const std::size_t lastNonSpace = text.find_last_not_of(' ');
    const std::size_t trailing = text.size() - (lastNonSpace + 1);
    std::string out(leading, ' ');
    out += marker;
    out += core;
    out += marker;
    out.append(trailing, ' ');
    return out;
}

enum class LineKind { list, quote, other };

LineKind kindOf(std::string_view line) {
    // The kind is read from the line's first two characters alone. Two spaces stand for an
    // indented bullet.
    if (line.starts_with("- ") || line.starts_with("  ")) {
        return LineKind::list;
    }
    if (line.starts_with("> ")) {
        return LineKind::quote;
    }
    return LineKind::other;
}

}  // namespace

std::string MeetingExportDocument::markdown(const std::vector<Run>& runs) {
    std::string out;
    for (const Run& run : runs) {
        out += markdownOf(run);
    }
    return out;
}

std::string MeetingExportDocument::markdown() const {
    std::vector<std::string> lines{"# " + title, ""};
    if (!subtitle.empty()) {
        lines.push_back(subtitle);
        lines.emplace_back();
    }
    for (const Block& block : blocks) {
        std::visit(
            Overloaded{
                [&](const Heading& heading) {
                    // The title already takes "#", so a level 1 heading becomes "##" and level 3
                    // "####". The clamp keeps the count within Markdown's six levels, whatever
                    // level a builder sets.
                    lines.push_back(std::string(static_cast<std::size_t>(std::clamp(heading.level + 1, 1, 6)), '#') +
                                    " " + heading.text);
                    lines.emplace_back();
                },
                [&](const Paragraph& paragraph) {
                    lines.push_back(markdown(paragraph.runs));
                    lines.emplace_back();
                },
                [&](const Bullet& bullet) {
                    // Indent 2 gives four spaces before the dash, and a negative indent counts as
                    // 0. No empty line is added here, so neighbouring bullets stay one list.
                    lines.push_back(std::string(2 * static_cast<std::size_t>(std::max(bullet.indent, 0)), ' ') + "- " +
                                    markdown(bullet.runs));
                },
                [&](const Quote& quote) {
                    lines.push_back("> **[" + quote.time + "] " + quote.speaker + ":** " + quote.text);
                },
                [&](const Code& code) {
                    lines.insert(lines.end(), {"```", code.text, "```", ""});
                },
                [&](const Rule&) {
                    lines.insert(lines.end(), {"---", ""});
                },
            },
            block);
    }

    // Runs of list or quote lines are set apart from whatever follows them by one empty line.
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        out += lines[i];
        const LineKind kind = kindOf(lines[i]);
        if (kind == LineKind::other) {
            continue;
        }
        // An empty line is added only where a group meets a non-empty line of another kind: "- a",
        // "- b", "## T" joins to "- a\n- b\n\n## T". The last line sees an empty view as its
        // successor and adds nothing.
        const std::string_view next = i + 1 < lines.size() ? std::string_view(lines[i + 1]) : std::string_view();
        if (!next.empty() && kindOf(next) != kind) {
            out += '\n';
        }
    }
    std::string result(Whitespace::trimmed(out));
    result += '\n';
    return result;
}

std::string MeetingExportDocument::plainText() const {
    std::string out = title + "\n" + subtitle;
    const auto runsText = [](const std::vector<Run>& runs) {
        std::string text;
        for (const Run& run : runs) {
            text += run.text;
        }
        return text;
    };
    for (const Block& block : blocks) {
        // Rules are skipped before the line feed is written, so they leave no empty line. The
        // visitor below still needs its Rule branch, because `std::visit` must cover every
        // alternative.
        if (std::holds_alternative<Rule>(block)) {
            continue;
        }
        out += '\n';
        out += std::visit(
            Overloaded{
                [](const Heading& heading) { return heading.text; },
                [&](const Paragraph& paragraph) { return runsText(paragraph.runs); },
                [&](const Bullet& bullet) { return runsText(bullet.runs); },
                [](const Quote& quote) { return "[" + quote.time + "] " + quote.speaker + ": " + quote.text; },
                [](const Code& code) { return code.text; },
                [](const Rule&) { return std::string(); },
            },
            block);
    }
    return out;
}

}  // namespace nolt
