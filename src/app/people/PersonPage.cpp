/*
 * Gathers the history entries and audio passages of one person's linked meetings and lets them be
 * copied, opened or played. A change in the meetings, settings or people leads to inputsChanged(),
 * which takes a Request, a snapshot of the inputs, and starts load() when it differs from the one
 * in hand. load() and copy() run build() on the workers and drop or refuse the outcome when
 * requestNow() no longer gives the same Request. openEntry() and play() likewise recompute from
 * the stored meeting before they act on an item.
 */
#include "app/people/PersonPage.h"

#include <algorithm>

#include "app/people/PeopleBrowser.h"
#include "app/people/PeopleStore.h"
#include "app/people/SavedAudioTest.h"
#include "app/store/MeetingStore.h"
#include "core/async/Awaitables.h"
#include "core/async/ThreadPool.h"

namespace nolt {

namespace {

constexpr int historyLimit = 200;
constexpr std::int64_t passageLimit = 100;
// preparation() states this number in its closing sentence as a literal 20, so the two have to
// change together.
constexpr std::size_t copiedItems = 20;

ProjectHistory::Scope linkedScope(const ContinuityPerson& person) {
    return ProjectHistory::Scope{ProjectHistory::Scope::Meetings{person.meetingIDs()}};
}

std::optional<std::string> noFolder(const UUID&) { return std::nullopt; }

}  // namespace

PersonPage::PersonPage(Services services)
    : services_(std::move(services)), loads_(services_.loop), copies_(services_.loop) {
    subscriptions_ += services_.store.meetings().observe([this] { inputsChanged(); });
    subscriptions_ += services_.store.settings().observe([this] { inputsChanged(); });
    // A library operation, like canEdit below, is no part of the Request: it calls changed() but
    // starts no load.
    subscriptions_ += services_.store.libraryOperation().observe([this] { changed(); });
    subscriptions_ += services_.people.people.observe([this] { inputsChanged(); });
    subscriptions_ += services_.people.canEdit.observe([this] { changed(); });
}

void PersonPage::show(std::optional<UUID> personID) {
    if (personID == personID_) return;
    personID_ = personID;
    // A copy under way belongs to the person left behind: it ends without a word.
    loads_.stopAll();
    copies_.stopAll();
    loaded_.reset();
    loadingFor_.reset();
    history_.reset();
    passages_.clear();
    // A stopped load() returns before it clears loading_, so the flag is cleared here.
    loading_ = false;
    refresh_ = 0;
    error_.reset();
    copied_ = false;
    current_ = Request{};
    inputsChanged();
}

std::optional<ContinuityPerson> PersonPage::person() const {
    if (!personID_) return std::nullopt;
    return services_.people.person(*personID_);
}

PersonPage::Request PersonPage::requestNow() const {
    Request request;
    if (std::optional<ContinuityPerson> shown = person()) {
        const MeetingList library =
            PeopleBrowser::libraryMeetings(services_.store.meetings().get(), services_.demos.demoMeetingIDs());
        // Has to come before the move below, which leaves the profile in `shown` moved from.
        request.meetings = PeopleContinuity::conversations(*shown, library.entries());
        request.person = std::move(*shown);
    }
    request.yourName = services_.store.settings().get().synced.yourName;
    // The count raised by refreshSources() makes the Request differ when nothing else has, which
    // forces a new load and so a new test for saved audio.
    request.refresh = refresh_;
    return request;
}

void PersonPage::inputsChanged() {
    Request request = requestNow();
    // A settings change that leaves yourName alone, for example, ends here: the Request is the
    // same and is already loaded or loading.
    if (request == current_ && (loading_ || loaded_)) {
        changed();
        return;
    }
    current_ = std::move(request);
    if (person() && loadingFor_ != current_) {
        // history_ and passages_ keep the earlier result until the new load ends; show() is what
        // clears them at once.
        loads_.stopAll();
        loadingFor_ = current_;
        loads_.spawn(load(current_));
    }
    changed();
}

// The Request is taken by value because the coroutine outlives the call that made it, and current_
// may be reassigned while it is suspended.
Task<void> PersonPage::load(Request request) {
    loading_ = true;
    copied_ = false;
    error_.reset();
    changed();
    const std::stop_token stop = co_await stopToken();
    // A named job: g++ 12 frees a temporary lambda of a co_await's operand twice.
    auto job = [request, repository = services_.store.repository(), &files = services_.files, stop] {
        return build(request, repository, files, stop);
    };
    Built built = co_await runOn(services_.workers, std::move(job));
    const bool stopped = co_await cancelled();
    // Inputs can change while the worker runs, so the result is stored only if it still answers
    // the Request of this moment.
    if (stopped || requestNow() != request) co_return;
    history_ = std::move(built.history);
    passages_ = std::move(built.passages);
    loaded_ = request;
    loadingFor_.reset();
    loading_ = false;
    changed();
}

PersonPage::Built PersonPage::build(const Request& request, const MeetingRepository& repository, FileSystem& files,
                                    std::stop_token stop) {
    const SavedAudioTest hasAudio(repository, files);
    Built built;
    // The request's meetings are the linked ones, newest first: the history's scope and order.
    built.history = ProjectHistory::buildOrdered(
        request.meetings, hasAudio.callback(),
        ProjectHistory::BuildOptions{
            .query = {}, .limit = historyLimit, .isCancelled = [stop] { return stop.stop_requested(); }});
    // Passages come in the meetings' order, so the search for each one's meeting goes on from
    // the last one found.
    const auto begin = request.meetings.begin();
    const auto end = request.meetings.end();
    auto meeting = begin;
    // passageLimit applies before the audio test below: if 100 passages come back and 30 have no
    // audio, 70 remain.
    built.passages = PeopleContinuity::passages(request.person, request.meetings, request.yourName, passageLimit, stop);
    std::erase_if(built.passages, [&](const PeopleContinuity::Passage& passage) {
        const auto ofPassage = [&](const Meeting& candidate) { return candidate.id == passage.meetingID; };
        auto found = std::find_if(meeting, end, ofPassage);
        if (found == end) {
            // Wraps round to the part before `meeting`. Reaching `meeting` again means that no
            // meeting has the id, and the passage is dropped; with no meetings at all, both
            // searches are empty and end here too.
            found = std::find_if(begin, meeting, ofPassage);
            if (found == meeting) return true;
        }
        meeting = found;
        return !hasAudio(*meeting, passage.segment);
    });
    return built;
}

std::vector<ProjectHistory::Entry> PersonPage::section(ProjectHistory::Kind kind, std::size_t maximum) const {
    std::vector<ProjectHistory::Entry> kept;
    if (!history_) return kept;
    for (const ProjectHistory::Entry& entry : history_->entries) {
        if (kept.size() == maximum) break;
        if (entry.kind == kind && !(kind == ProjectHistory::Kind::action && entry.completed)) kept.push_back(entry);
    }
    return kept;
}

std::string PersonPage::countLine(const std::function<std::string(Timestamp)>& formatDate) const {
    // Counted from current_, not from the loaded result, so the line follows the inputs before a
    // load ends. The meetings are newest first, which makes front() the latest.
    std::string line = PeopleBrowser::linkedCount(current_.meetings.size());
    if (!current_.meetings.empty()) line += " \u00B7 Latest " + formatDate(current_.meetings.front().createdAt);
    return line;
}

void PersonPage::refreshSources() {
    ++refresh_;
    inputsChanged();
}

void PersonPage::showAllHistory() {
    if (std::optional<ContinuityPerson> shown = person()) services_.history.openProjectHistory(linkedScope(*shown));
}

// Runs in copies_, apart from loads_, so a reload does not stop it; copy() itself notices changed
// inputs.
void PersonPage::copyPreparation() { copies_.spawn(copy(requestNow())); }

Task<void> PersonPage::copy(Request request) {
    const std::stop_token stop = co_await stopToken();
    // A named job: g++ 12 frees a temporary lambda of a co_await's operand twice.
    auto job = [request, repository = services_.store.repository(), &files = services_.files, stop] {
        return build(request, repository, files, stop);
    };
    Built built = co_await runOn(services_.workers, std::move(job));
    const bool stopped = co_await cancelled();
    if (stopped) co_return;
    const std::optional<ContinuityPerson> stored = person();
    // The test of `stored` matters when no person is shown: two Requests without a person can be
    // equal, yet there is nothing to copy.
    if (requestNow() != request || !stored || *stored != request.person || services_.store.libraryOperation().get()) {
        error_ = std::string(copyRefused);
        changed();
        co_return;
    }
    std::vector<ProjectHistory::Entry> items;
    for (ProjectHistory::Entry& entry : built.history.entries) {
        // Counts the kept items: if 5 of the first 25 entries are completed actions, the other 20
        // are copied and the loop stops at the next entry.
        if (items.size() == copiedItems) break;
        if (!(entry.kind == ProjectHistory::Kind::action && entry.completed)) items.push_back(std::move(entry));
    }
    services_.clipboard.copyText(preparation(request.person, items));
    copied_ = true;
    changed();
}

std::string PersonPage::preparation(const ContinuityPerson& person, const std::vector<ProjectHistory::Entry>& items) {
    std::string text = "# Prepare for a conversation with " + person.name + "\n\n";
    if (!person.notes.empty()) text += "Your context:\n" + person.notes + "\n\n";
    text += ProjectHistory::markdown(items, "Conversations linked to " + person.name);
    text +=
        "\nThese are reviewed statements from linked conversations, not inferred ownership. Only 20 recent items are "
        "copied.\n";
    return text;
}

void PersonPage::openEntry(const ProjectHistory::Entry& entry) {
    const Meeting* meeting = services_.store.meeting(entry.meetingID);
    const std::optional<ContinuityPerson> shown = person();
    if (!meeting || !shown) {
        error_ = std::string(openRefused);
        changed();
        return;
    }
    const SavedAudioTest hasAudio(services_.store.repository(), services_.files);
    // Built from this one meeting as stored now and scoped to the person's present links, so an
    // entry that no longer comes out the same, or whose meeting was unlinked, is not found and not
    // opened.
    const ProjectHistory::Result fresh =
        ProjectHistory::build(linkedScope(*shown), MeetingList::of({*meeting}), noFolder, hasAudio.callback());
    if (std::find(fresh.entries.begin(), fresh.entries.end(), entry) == fresh.entries.end()) {
        error_ = std::string(openRefused);
        changed();
        return;
    }
    services_.opener.openAtPassage(entry.meetingID, entry.segment.id);
}

void PersonPage::play(const PeopleContinuity::Passage& passage) {
    const std::optional<ContinuityPerson> stored = person();
    const Meeting* meeting = services_.store.meeting(passage.meetingID);
    bool found = false;
    // The stored profile has to equal the one in the current Request. The passage is then sought
    // among those computed afresh from this meeting and the present yourName, so an edit that
    // alters it stops playback.
    if (stored && *stored == current_.person && meeting) {
        const std::vector<PeopleContinuity::Passage> fresh = PeopleContinuity::passages(
            *stored, std::vector<Meeting>{*meeting}, services_.store.settings().get().synced.yourName,
            PeopleContinuity::kMaximumPassages);
        found = std::find(fresh.begin(), fresh.end(), passage) != fresh.end();
    }
    if (!found) {
        error_ = std::string(playRefused);
        changed();
        return;
    }
    services_.audio.play(passage.segment, passage.meetingID);
}

}  // namespace nolt
