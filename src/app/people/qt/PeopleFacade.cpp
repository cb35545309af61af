/*
 * Presents the people browser to the Qt interface and passes its actions on to the store, the
 * person page and two editors. Lists and page values are computed from the live sources whenever
 * they are read, and one changed() signal tells the interface to read them again. The person
 * editor, the conversations editor and the pending removal exist only between their opening and
 * their save, confirmation or cancel. Editing and linking share the canAdd() gate, while the
 * page's copy, open and listen actions wait for ready().
 */
#include "app/people/qt/PeopleFacade.h"

#include "core/text/OutsideText.h"

#include "app/base/qt/QtString.h"
#include "app/people/PeopleBrowser.h"
#include "app/people/PeopleStore.h"
#include "app/store/MeetingStore.h"
#include "core/notes/MeetingStatus.h"

namespace nolt {

namespace {

// QString holds UTF-16 while the core's text is UTF-8; toStdString() makes that conversion.
std::string s(const QString& text) { return text.toStdString(); }

}  // namespace

PeopleFacade::PeopleFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), order_(Collator::fileBrowserOrder(services_.locale)),
      dates_(DateFormatter::forUse(DateFormatter::Use::day)) {
    // The sources publish their own changes. The search text, editors and pending removal have no
    // publisher here, so the methods that change them emit changed() themselves.
    subscriptions_ += services_.people.people.observe([this] { emit changed(); });
    subscriptions_ += services_.people.error.observe([this] { emit changed(); });
    subscriptions_ += services_.people.canEdit.observe([this] { emit changed(); });
    subscriptions_ += services_.store.meetings().observe([this] { emit changed(); });
    subscriptions_ += services_.store.libraryOperation().observe([this] { emit changed(); });
    subscriptions_ += services_.page.revision.observe([this] { emit changed(); });
}

PeopleFacade::~PeopleFacade() = default;

bool PeopleFacade::libraryBusy() const { return services_.store.libraryOperation().get().has_value(); }

MeetingList PeopleFacade::meetings() const {
    // Demo meetings are left out, so they can neither be offered for linking nor looked up for the
    // linker's rows.
    return PeopleBrowser::libraryMeetings(services_.store.meetings().get(), services_.demos.demoMeetingIDs());
}

QString PeopleFacade::date(Timestamp time) const { return qtString(dates_.format(time)); }

void PeopleFacade::setSearch(const QString& search) {
    // A bound field that writes back the text it has just read ends here instead of setting off
    // another round of reads.
    if (search == search_) return;
    search_ = search;
    emit changed();
}

QList<PersonRowValue> PeopleFacade::rows() const {
    // The visible ids are gathered once for the whole list and passed to the row builder, which
    // gets the search text and the collation order along with them.
    const std::set<UUID> visible =
        PeopleBrowser::libraryMeetingIDs(services_.store.meetings().get(), services_.demos.demoMeetingIDs());
    QList<PersonRowValue> list;
    for (const PeopleBrowser::Row& row :
         PeopleBrowser::rows(services_.people.people.get(), s(search_), visible, order_)) {
        list.append(PersonRowValue{
            .id = qtString(row.id.text()), .name = qtString(row.name), .caption = qtString(row.caption)});
    }
    return list;
}

// The empty state asks only whether a profile matches: the rows' counts walk the library.
QString PeopleFacade::emptyNote() const {
    if (PeopleBrowser::anyMatches(services_.people.people.get(), s(search_))) return {};
    // Reached only when no profile matches: an empty search gets the general note, any other
    // search the no-matches note.
    return qtString(search_.isEmpty() ? PeopleBrowser::emptyNote : PeopleBrowser::noMatches);
}
bool PeopleFacade::showsAddFirst() const { return search_.isEmpty() && services_.people.people.get().empty(); }
// The common gate for adding, editing and linking. It is read at each action, so an operation that
// starts after the button was drawn still blocks it.
bool PeopleFacade::canAdd() const { return services_.people.canEdit.get() && !libraryBusy(); }
QString PeopleFacade::error() const { return qtString(services_.people.error.get().value_or("")); }
QString PeopleFacade::footer() const { return qtString(PeopleBrowser::footer); }
QString PeopleFacade::selectedID() const {
    const std::optional<UUID>& id = services_.page.personID();
    return id ? qtString(id->text()) : QString();
}
// Text that uuidOf() cannot read becomes no id, and the page then shows nobody; an empty selection
// takes the same path.
void PeopleFacade::setSelectedID(const QString& id) { services_.page.show(uuidOf(id)); }
QString PeopleFacade::emptyTitle() const { return qtString(PeopleBrowser::emptyTitle); }
QString PeopleFacade::emptyDescription() const { return qtString(PeopleBrowser::emptyDescription); }

// Asks for the stored profile rather than the selected id, so the page disappears when its person
// is gone even while the id is still set.
bool PeopleFacade::pageShown() const { return services_.page.person().has_value(); }

std::vector<ProjectHistory::Entry> PeopleFacade::sectionEntries(const QString& section) const {
    // page() lists these entries and openItem() indexes them, so both must use the same keys and
    // limits or a click would open another item. Any key other than the first two means questions.
    if (section == "decisions") return services_.page.section(ProjectHistory::Kind::decision, 3);
    if (section == "pending") return services_.page.section(ProjectHistory::Kind::action, 5);
    return services_.page.section(ProjectHistory::Kind::question, 3);
}

PersonPageValue PeopleFacade::page() const {
    const PersonPage& shown = services_.page;
    const std::optional<ContinuityPerson> person = shown.person();
    // With no stored profile the value stays at its defaults.
    if (!person) return {};
    std::string aliases;
    for (const std::string& alias : person->aliases)
        aliases += (aliases.empty() ? "" : ", ") + OutsideText::isolated(alias);
    QList<PersonSectionValue> sections;
    const std::pair<const char*, const char*> titles[] = {
        {"decisions", "Recent decisions"}, {"pending", "Pending work"}, {"questions", "Questions noted"}};
    for (const auto& [key, title] : titles) {
        QList<PersonSectionItemValue> items;
        // The range is built for each section in turn, keeping the order of history entries that
        // openItem() relies on.
        for (const ProjectHistory::Entry& entry : sectionEntries(key)) {
            items.append(
                PersonSectionItemValue{.section = key,
                                       .text = qtString(entry.text),
                                       .planning = qtString(entry.planningText()),
                                       .source = qtString(entry.meetingTitle + " \u00B7 " + entry.timestamp())});
        }
        // A section with items has no empty text. Without items it says that sources are being
        // checked during a load, and that there are none afterwards.
        const QString empty =
            items.isEmpty() ? qtString(shown.loading() ? PersonPage::checking : PersonPage::noItems) : QString();
        sections.append(PersonSectionValue{.key = key, .title = title, .items = items, .empty = empty});
    }
    QList<PersonConversationValue> conversations;
    const std::vector<Meeting>& linked = shown.current().meetings;
    // The meetings come newest first, so the cap keeps the newest. With 130 linked, 100 are listed
    // and manyNote below is filled; with exactly 100 it stays empty.
    for (std::size_t i = 0; i < linked.size() && i < 100; ++i) {
        conversations.append(PersonConversationValue{.id = qtString(linked[i].id.text()),
                                                     .title = qtString(services_.displayTitle(linked[i])),
                                                     .caption = date(linked[i].createdAt) + qtString(" \u00B7 ") +
                                                                qtString(MeetingStatus::phaseLabel(linked[i]))});
    }
    QList<PersonPassageValue> passages;
    // The position in this list is also the position in passages(), which is what listen() expects
    // as its index.
    for (std::size_t i = 0; i < shown.passages().size() && i < 20; ++i) {
        const PeopleContinuity::Passage& passage = shown.passages()[i];
        passages.append(PersonPassageValue{.text = qtString(passage.segment.text),
                                           .meetingTitle = qtString(passage.meetingTitle),
                                           .meetingID = qtString(passage.meetingID.text())});
    }
    // Lines that do not apply are sent as empty strings: no aliases, no error, no earlier items or
    // no more than 100 conversations.
    return PersonPageValue{
        .name = qtString(person->name),
        .aliasesLine = aliases.empty() ? QString() : qtString("Also known as " + aliases),
        .countLine = qtString(shown.countLine([this](Timestamp time) { return s(date(time)); })),
        .notes = qtString(person->notes),
        .loading = shown.loading(),
        .loadingText = qtString(PersonPage::loadingText),
        .error = qtString(shown.error().value_or("")),
        .ready = shown.ready(),
        .hasConversations = !linked.empty(),
        .preparationNote = qtString(std::string(PersonPage::preparationNoteStart) + person->name +
                                    std::string(PersonPage::preparationNoteEnd)),
        .sections = sections,
        .copyLabel = shown.copied() ? QStringLiteral("Copied preparation") : QStringLiteral("Copy preparation"),
        .earlierNote =
            shown.history() && shown.history()->hasEarlierItems ? qtString(PersonPage::earlierItemsNote) : QString(),
        .conversations = conversations,
        .manyNote = linked.size() > 100 ? qtString(PersonPage::manyConversationsNote) : QString(),
        .passages = passages,
        .wordsNote = qtString(PersonPage::wordsNote),
        .wordsFootnote = qtString(PersonPage::wordsFootnote),
        .emptyTitle = qtString(PersonPage::emptyTitle),
        .emptyDescription = qtString(PersonPage::emptyDescription),
    };
}

// --- The person editor ---------------------------------------------------------------------

void PeopleFacade::addPerson() {
    if (!canAdd()) return;
    // The new person gets an id at once but reaches the store only through savePerson(). The
    // second argument is the stored profile, none for a new person.
    editor_ = std::make_unique<PersonEditor>(
        ContinuityPerson{.id = UUID::random(), .name = {}, .aliases = {}, .notes = {}, .conversations = {}},
        std::nullopt);
    emit changed();
}

void PeopleFacade::editPerson() {
    const std::optional<ContinuityPerson> person = services_.page.person();
    if (!person || !canAdd()) return;
    // The profile is passed both as the draft and as the stored one it started from, unlike
    // addPerson(), which has no stored profile to give.
    editor_ = std::make_unique<PersonEditor>(*person, person);
    emit changed();
}

// These getters return empty text while no editor is open, since the interface may read them at
// any changed().
QString PeopleFacade::editorTitle() const { return editor_ ? qtString(editor_->title()) : QString(); }
QString PeopleFacade::editorName() const { return editor_ ? qtString(editor_->name) : QString(); }
QString PeopleFacade::editorAliases() const { return editor_ ? qtString(editor_->aliases) : QString(); }
QString PeopleFacade::editorNotes() const { return editor_ ? qtString(editor_->notes) : QString(); }
void PeopleFacade::setEditorName(const QString& text) {
    // Without an editor the text is dropped; equal text emits nothing, which keeps a two-way
    // binding from looping. The alias and notes setters follow the same rule.
    if (!editor_ || editor_->name == s(text)) return;
    editor_->name = s(text);
    emit changed();
}
void PeopleFacade::setEditorAliases(const QString& text) {
    if (!editor_ || editor_->aliases == s(text)) return;
    editor_->aliases = s(text);
    emit changed();
}
void PeopleFacade::setEditorNotes(const QString& text) {
    if (!editor_ || editor_->notes == s(text)) return;
    editor_->notes = s(text);
    emit changed();
}
bool PeopleFacade::canSavePerson() const {
    // The edit permission and busy state are read now, so the answer can change while the editor
    // stays open with the same text.
    return editor_ && editor_->canSave(services_.people.canEdit.get(), libraryBusy());
}
QString PeopleFacade::aliasesNote() const { return qtString(PersonEditor::aliasesNote); }
QString PeopleFacade::privacyNote() const { return qtString(PersonEditor::privacyNote); }

void PeopleFacade::savePerson() {
    // The first test also guards the pointer: without an editor canSavePerson() is false and
    // save() is not reached. A refused save leaves the editor and its text in place.
    if (!canSavePerson() || !editor_->save(services_.people, libraryBusy())) return;
    // Taken before reset() destroys the editor. Showing this id selects a newly added person and
    // keeps an edited one selected.
    const UUID saved = editor_->id();
    editor_.reset();
    services_.page.show(saved);
    emit changed();
}

void PeopleFacade::cancelEditor() {
    editor_.reset();
    emit changed();
}

// --- The conversations editor --------------------------------------------------------------

void PeopleFacade::linkConversations() {
    const std::optional<ContinuityPerson> person = services_.page.person();
    if (!person || !canAdd()) return;
    // The editor is given the library's meetings as they stand at opening, along with the person's
    // stored profile.
    linker_ = std::make_unique<PersonConversationsEditor>(*person, meetings());
    emit changed();
}

QString PeopleFacade::linkerTitle() const { return linker_ ? qtString(linker_->title()) : QString(); }
QString PeopleFacade::linkerExplanation() const { return qtString(PersonConversationsEditor::explanation); }
QString PeopleFacade::linkerQuery() const { return linker_ ? qtString(linker_->query()) : QString(); }
void PeopleFacade::setLinkerQuery(const QString& text) {
    if (!linker_ || linker_->query() == s(text)) return;
    linker_->setQuery(s(text));
    emit changed();
}
// Reads as on while no linker is open, and the setter then ignores any write.
bool PeopleFacade::onlySuggestions() const { return !linker_ || linker_->onlySuggestions(); }
void PeopleFacade::setOnlySuggestions(bool on) {
    if (!linker_ || linker_->onlySuggestions() == on) return;
    linker_->setOnlySuggestions(on);
    emit changed();
}

QList<PersonLinkRowValue> PeopleFacade::linkerRows() const {
    QList<PersonLinkRowValue> list;
    // Meetings and speakers share one flat list, each speaker placed after its meeting. Two
    // meetings of two speakers each, with only the first selected, give four rows: meeting,
    // speaker, speaker, meeting.
    if (!linker_) return list;
    const MeetingList shown = meetings();
    for (const PersonConversationsEditor::Row& row : linker_->rows()) {
        const QString meetingID = qtString(row.meetingID.text());
        // The display title comes from the current library; the row's own title stands in when the
        // meeting is no longer there.
        const Meeting* meeting = shown.find(row.meetingID);
        list.append(PersonLinkRowValue{.kind = "meeting",
                                       .id = meetingID,
                                       .label = qtString(meeting ? services_.displayTitle(*meeting) : row.title),
                                       .date = date(row.createdAt),
                                       .reason = qtString(row.reason),
                                       .selected = row.selected,
                                       .noSpeakers = row.speakers.empty()});
        // Speakers are offered only under a selected meeting, so clearing a meeting also takes its
        // speaker rows off the list.
        if (!row.selected) continue;
        for (const PersonConversationsEditor::Speaker& speaker : row.speakers) {
            list.append(PersonLinkRowValue{.kind = "speaker",
                                           .id = qtString(speaker.id.text()),
                                           .meetingID = meetingID,
                                           .label = qtString(speaker.label),
                                           .selected = speaker.selected});
        }
    }
    return list;
}

QString PeopleFacade::linkerEmpty() const {
    // Given only for an open linker whose rows are all filtered away or absent; a closed one shows
    // no note.
    return linker_ && linker_->rows().empty() ? qtString(PersonConversationsEditor::noMatches) : QString();
}
bool PeopleFacade::linkerHasMore() const { return linker_ && linker_->hasMore(); }
QString PeopleFacade::unavailableText() const { return linker_ ? qtString(linker_->unavailableText()) : QString(); }
QString PeopleFacade::sourceError() const {
    return linker_ ? qtString(linker_->sourceError().value_or("")) : QString();
}
QString PeopleFacade::linkerFooter() const { return linker_ ? qtString(linker_->footerText()) : QString(); }
QString PeopleFacade::noNamedSpeakers() const { return qtString(PersonConversationsEditor::noNamedSpeakers); }

void PeopleFacade::setMeetingLinked(const QString& meetingID, bool linked) {
    // An unreadable id is ignored without a signal, as is a call that arrives after the linker has
    // closed.
    const std::optional<UUID> id = uuidOf(meetingID);
    if (!linker_ || !id) return;
    linker_->setMeetingSelected(*id, linked);
    emit changed();
}

void PeopleFacade::setSpeakerLinked(const QString& meetingID, const QString& speakerID, bool linked) {
    // A speaker is addressed together with its meeting, which is why speaker rows carry meetingID
    // beside their own id.
    const std::optional<UUID> meeting = uuidOf(meetingID);
    const std::optional<UUID> speaker = uuidOf(speakerID);
    if (!linker_ || !meeting || !speaker) return;
    linker_->setSpeakerSelected(*meeting, *speaker, linked);
    emit changed();
}

void PeopleFacade::showMoreConversations() {
    if (!linker_) return;
    linker_->showMore();
    emit changed();
}

void PeopleFacade::removeUnavailableLinks() {
    if (!linker_) return;
    linker_->removeUnavailableLinks();
    emit changed();
}

void PeopleFacade::saveLinks() {
    if (!linker_ || !canAdd()) return;
    // The callback lets the editor look up each meeting in the live store at the time of saving,
    // rather than in the list it was opened with.
    const bool saved = linker_->save(
        services_.people, [this](const UUID& id) { return services_.store.meeting(id); }, libraryBusy());
    // A refused save keeps the linker and its selection. The signal follows either way, so the
    // interface also rereads sourceError() and the footer.
    if (saved) linker_.reset();
    emit changed();
}

void PeopleFacade::cancelLinker() {
    linker_.reset();
    emit changed();
}

// --- Removal -------------------------------------------------------------------------------

void PeopleFacade::askToRemove() {
    // Keeps a copy of the profile the question is about, so confirming removes that person even if
    // the selection moves meanwhile. With nobody shown there is nothing to confirm.
    removing_ = services_.page.person();
    emit changed();
}

void PeopleFacade::confirmRemove() {
    // The tests run left to right: the store is asked only when a removal is pending and the
    // library is idle, and the page is cleared only once the removal succeeded. The question
    // closes in every case.
    if (removing_ && !libraryBusy() && services_.people.remove(*removing_)) services_.page.show(std::nullopt);
    removing_.reset();
    emit changed();
}

void PeopleFacade::cancelRemove() {
    removing_.reset();
    emit changed();
}

QString PeopleFacade::removeTitle() const { return qtString(PeopleBrowser::removeTitle); }
QString PeopleFacade::removeMessage() const { return qtString(PeopleBrowser::removeMessage); }

// --- The page's actions --------------------------------------------------------------------

void PeopleFacade::refreshSources() { services_.page.refreshSources(); }
void PeopleFacade::copyPreparation() {
    // While a load runs, or after the inputs moved, the page's entries may belong to an older
    // request, so the action does nothing until ready() holds.
    if (services_.page.ready()) services_.page.copyPreparation();
}
void PeopleFacade::showAllHistory() { services_.page.showAllHistory(); }
void PeopleFacade::openMeeting(const QString& meetingID) {
    if (const std::optional<UUID> id = uuidOf(meetingID)) services_.page.openConversation(*id);
}

void PeopleFacade::openItem(const QString& section, int index) {
    // The entries are computed again at the click and may be fewer than when the row was drawn,
    // hence the bounds test. An index of 2 into a section that now holds two items does nothing.
    const std::vector<ProjectHistory::Entry> entries = sectionEntries(section);
    if (services_.page.ready() && index >= 0 && static_cast<std::size_t>(index) < entries.size()) {
        services_.page.openEntry(entries[static_cast<std::size_t>(index)]);
    }
}

void PeopleFacade::listen(int index) {
    const std::vector<PeopleContinuity::Passage>& passages = services_.page.passages();
    // Checked against the full passage list, not the 20 shown; the negative test comes before the
    // cast to an unsigned size.
    if (services_.page.ready() && index >= 0 && static_cast<std::size_t>(index) < passages.size()) {
        services_.page.play(passages[static_cast<std::size_t>(index)]);
    }
}

}  // namespace nolt
