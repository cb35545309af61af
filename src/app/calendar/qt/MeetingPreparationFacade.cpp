/*
 * Shapes the preparation sheet's current content into plain values for QML and turns QML's strings
 * and indexes back into the sheet's own types. Sections and cards are built anew on every read,
 * and a new revision of the sheet makes QML read them again. Commands carry back what those values
 * handed out: a bullet's index, or the ids and key stored in a card. An index out of range or an
 * id that does not parse is dropped without reaching the sheet.
 */
#include "app/calendar/qt/MeetingPreparationFacade.h"

#include "core/text/OutsideText.h"

#include "app/base/qt/QtString.h"

namespace nolt {

namespace {

// Gives nullopt for text that is not a UUID, which the commands below take as a reason to do
// nothing.
std::optional<UUID> id(const QString& text) { return UUID::parse(text.toStdString()); }

}  // namespace

MeetingPreparationFacade::MeetingPreparationFacade(MeetingPreparation& sheet, QObject* parent)
    : QObject(parent), sheet_(sheet), start_(DateFormatter::forUse(DateFormatter::Use::dayAndTime)) {
    subscriptions_ += sheet_.revision.observe([this] { emit changed(); });
}

QString MeetingPreparationFacade::title() const {
    const std::optional<CalendarEvent>& event = sheet_.event();
    // Only the event's own title goes through OutsideText::isolated(); the fixed words stay
    // outside it.
    return event ? qtString("Prepare for " + OutsideText::isolated(event->meetingTitle())) : QString();
}

QString MeetingPreparationFacade::when() const {
    const std::optional<CalendarEvent>& event = sheet_.event();
    return event ? qtString(start_.format(event->start)) : QString();
}

QList<BriefSectionValue> MeetingPreparationFacade::sections() const {
    const MeetingBrief& brief = sheet_.content().brief;
    QList<BriefSectionValue> sections;
    // Runs on across the sections instead of starting again in each: with two decisions (0 and 1),
    // the first open action gets 2. openBullet() looks the number up in the flat brief.bullets(),
    // so the order of sections here must match the order there.
    int index = 0;
    for (MeetingBrief::Section section : {MeetingBrief::Section::decisions, MeetingBrief::Section::openActions,
                                          MeetingBrief::Section::unansweredQuestions, MeetingBrief::Section::terms}) {
        QList<BriefBulletValue> bullets;
        for (const MeetingBrief::Bullet& bullet : brief.bullets(section)) {
            // Bullets under terms are never marked unverified, even when they are not confirmed.
            bullets.append(
                BriefBulletValue{.index = index++,
                                 .text = qtString(bullet.text),
                                 .detail = qtString(bullet.detail.value_or("")),
                                 .unverified = !bullet.isConfirmed && section != MeetingBrief::Section::terms,
                                 .citation = qtString(MeetingPreparation::citation(bullet)),
                                 .help = qtString(MeetingPreparation::openHelp(bullet))});
        }
        // An empty section has used up no index, so leaving it out does not shift the numbers of
        // later ones. It also drops the revisited note when there are no open actions.
        if (bullets.isEmpty()) continue;
        const std::string note = section == MeetingBrief::Section::openActions
                                     ? MeetingPreparation::revisitedNote(brief.revisitedActionCount)
                                     : std::string();
        sections.append(BriefSectionValue{
            .title = qtString(MeetingBrief::title(section)), .note = qtString(note), .bullets = bullets});
    }
    return sections;
}

QList<RelatedCardValue> MeetingPreparationFacade::cards() const {
    QList<RelatedCardValue> cards;
    for (const MeetingPreparation::Card& card : sheet_.content().cards) {
        QStringList decisions;
        for (const EvidenceClaim& claim : card.decisions) decisions.append(qtString(claim.text));
        // Repeated in every follow-up and passage, so that one of them alone holds all the
        // arguments setFollowUpDone() or play() needs.
        const QString meetingID = qtString(card.meetingID.text());
        QList<CardFollowUpValue> followUps;
        // The tick comes from the sheet by meeting and key, not from the claim.
        for (const EvidenceClaim& claim : card.followUps) {
            followUps.append(CardFollowUpValue{.meetingID = meetingID,
                                               .key = qtString(claim.key),
                                               .text = qtString(claim.text),
                                               .done = sheet_.followUpDone(card.meetingID, claim.key)});
        }
        QList<CardPinnedValue> pinned;
        for (const TranscriptSegment& passage : card.pinned) {
            pinned.append(CardPinnedValue{
                .meetingID = meetingID, .id = qtString(passage.id.text()), .text = qtString(passage.text)});
        }
        cards.append(RelatedCardValue{.meetingID = meetingID,
                                      .title = qtString(card.title),
                                      .date = qtString(MeetingBrief::dateText(card.createdAt)),
                                      .empty = card.isEmpty(),
                                      .decisions = decisions,
                                      .followUps = followUps,
                                      .pinned = pinned});
    }
    return cards;
}

void MeetingPreparationFacade::openBullet(int index) {
    const std::vector<MeetingBrief::Bullet> bullets = sheet_.content().brief.bullets();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number.
    if (index >= 0 && static_cast<std::size_t>(index) < bullets.size())
        sheet_.openBullet(bullets[static_cast<std::size_t>(index)]);
}

void MeetingPreparationFacade::openCard(const QString& meetingID) {
    if (const std::optional<UUID> meeting = id(meetingID)) sheet_.openCard(*meeting);
}

void MeetingPreparationFacade::setFollowUpDone(const QString& meetingID, const QString& key, bool done) {
    if (const std::optional<UUID> meeting = id(meetingID)) sheet_.setFollowUpDone(*meeting, key.toStdString(), done);
}

void MeetingPreparationFacade::play(const QString& meetingID, const QString& passageID) {
    // Both ids must parse; one good id alone plays nothing.
    const std::optional<UUID> meeting = id(meetingID);
    const std::optional<UUID> passage = id(passageID);
    if (meeting && passage) sheet_.play(*meeting, *passage);
}

}  // namespace nolt
