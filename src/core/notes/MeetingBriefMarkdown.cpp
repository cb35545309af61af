// The presentation of a brief: headline, Markdown, and the date, link and clock texts of its bullets.
#include "core/diagnostics/NoltLink.h"
#include "core/notes/MeetingBrief.h"
#include "core/notes/NoteEvidence.h"

#include <fmt/format.h>

#include <array>

namespace nolt {

namespace {

// Turns a finished brief into readable text, either one headline or a whole Markdown page. Both
// walk kSections, so the order of this array decides which section supplies the headline and how
// the page is laid out. The page takes clock text and link from each bullet's own methods, and its
// dates from the same formatter that dateText uses. A brief without bullets gives neither text.
constexpr std::array<MeetingBrief::Section, 4> kSections = {
    MeetingBrief::Section::decisions, MeetingBrief::Section::openActions, MeetingBrief::Section::unansweredQuestions,
    MeetingBrief::Section::terms};

std::string_view headlinePrefix(MeetingBrief::Section section) {
    switch (section) {
        case MeetingBrief::Section::decisions: return "Last time: decided ";
        case MeetingBrief::Section::openActions: return "Still open: ";
        case MeetingBrief::Section::unansweredQuestions: return "Unanswered: ";
        case MeetingBrief::Section::terms: return "Expect the term ";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

}  // namespace

std::string MeetingBrief::Bullet::link() const { return NoltLink::meeting(meetingID, meetingSeconds); }

std::optional<std::string> MeetingBrief::Bullet::timestamp() const {
    return meetingSeconds ? std::optional(clock(*meetingSeconds)) : std::nullopt;
}

std::string MeetingBrief::dateText(Timestamp date) { return dateFormatter().format(date); }

std::optional<std::string> MeetingBrief::headline() const {
    for (const Section section : kSections) {
        if (const std::vector<Bullet>& list = bullets(section); !list.empty()) {
            return std::string(headlinePrefix(section)) + list.front().text;
        }
    }
    return std::nullopt;
}

std::optional<std::string> MeetingBrief::markdown() const {
    // Bullets decide, not meetings: a brief with related meetings but nothing to list gives no
    // page.
    if (isEmpty()) {
        return std::nullopt;
    }
    const DateFormatter dates = dateFormatter();
    std::string out = "## Brief: " + subject.title + "\n\n";
    out += fmt::format("Prepared on this computer from {} earlier meeting{}: ", relatedMeetings.size(),
                       relatedMeetings.size() == 1 ? "" : "s");
    for (std::size_t index = 0; index < relatedMeetings.size(); ++index) {
        const Meeting& meeting = relatedMeetings[index];
        if (index > 0) {
            out += ", ";
        }
        out += meeting.title;
        out += fmt::format(" ({})", dates.format(meeting.createdAt));
    }
    out += ".\n\n";
    for (const Section section : kSections) {
        const std::vector<Bullet>& list = bullets(section);
        if (list.empty()) {
            continue;
        }
        out += "### " + std::string(title(section)) + "\n";
        for (const Bullet& bullet : list) {
            out += "- " + bullet.text;
            if (bullet.detail) {
                out += " (" + *bullet.detail + ")";
            }
            // The assistant's mark is tested first, because such a bullet is not confirmed by a
            // person and would otherwise be printed as unverified. A bullet a person confirmed
            // gets no mark, and terms never carry one.
            if (section != Section::terms && bullet.isConfirmedByAssistant) {
                out += " _(" + std::string(NoteEvidence::assistantMark) + ")_";
            } else if (section != Section::terms && !bullet.isConfirmed) {
                out += " _(unverified)_";
            }
            out += " \u2014 " + bullet.meetingTitle + ", " + dates.format(bullet.meetingDate);
            if (const std::optional<std::string> time = bullet.timestamp()) {
                out += " at " + *time;
            }
            out += fmt::format(" ({})\n", bullet.link());
        }
        // Stands below the listed actions, so it is left out when that section is empty. A count
        // of 1 gives "1 item was", 2 gives "2 items were".
        if (section == Section::openActions && revisitedActionCount > 0) {
            out += fmt::format("_{} {} mentioned again in a later meeting; kept open until marked completed._\n",
                               revisitedActionCount, revisitedActionCount == 1 ? "item was" : "items were");
        }
        out += "\n";
    }
    // Each written section ends with a blank line; dropping one line feed leaves the page ending
    // in exactly one. The empty check at the top ensures that a section was written.
    out.pop_back();
    return out;
}

}  // namespace nolt
