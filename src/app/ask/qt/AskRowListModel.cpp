/*
 * Translates an ask row into what QML delegates can bind to. The role table gives the names, and
 * the value lookup supplies the matching text, flag or number for a role. Enums cross to QML as
 * plain strings, so views compare names and need no C++ types. The row lookup goes the other way,
 * from an id a delegate sends back to the full row.
 */
#include "app/ask/qt/AskRowListModel.h"

#include "app/base/qt/QtString.h"

#include <QStringList>

namespace nolt {

namespace {

// The switch has no default, so a compiler can warn when a new kind is left out. The item kind
// leaves the switch and shares the final return.
QString kindName(AskRow::Kind kind) {
    switch (kind) {
        case AskRow::Kind::section: return QStringLiteral("section");
        case AskRow::Kind::meeting: return QStringLiteral("meeting");
        case AskRow::Kind::source: return QStringLiteral("source");
        case AskRow::Kind::item: break;
    }
    return QStringLiteral("item");
}

}  // namespace

// Outside the unnamed namespace because the facade uses it too, for the tone of its support
// banner.
QString toneName(LibraryAskTexts::Tone tone) {
    using enum LibraryAskTexts::Tone;
    switch (tone) {
        case plain: return QStringLiteral("plain");
        case confirmed: return QStringLiteral("confirmed");
        case caution: return QStringLiteral("caution");
        case alarm: return QStringLiteral("alarm");
        case plum: return QStringLiteral("plum");
        case secondary: break;
    }
    return QStringLiteral("secondary");
}

// Delegates bind to these strings, so renaming one breaks the views without a compile error. A new
// role needs an entry here and a case in value().
QHash<int, QByteArray> AskRowListModel::roleNames() const {
    return {{idRole, "rowID"},
            {kindRole, "rowKind"},
            {titleRole, "rowTitle"},
            {detailRole, "rowDetail"},
            {tagsRole, "rowTags"},
            {symbolRole, "rowSymbol"},
            {badgeRole, "badge"},
            {badgeSymbolRole, "badgeSymbol"},
            {badgeToneRole, "badgeTone"},
            {badgeHelpRole, "badgeHelp"},
            {hasPassageRole, "hasPassage"},
            {passageTimeRole, "passageTime"},
            {passageSpeakerRole, "passageSpeaker"},
            {passageNoteRole, "passageNote"},
            {passageNoteToneRole, "passageNoteTone"},
            {quoteRole, "quote"},
            {canPlayRole, "canPlay"},
            {playingRole, "playing"},
            {playHelpRole, "playHelp"},
            {openHelpRole, "openHelp"},
            {numberRole, "sourceNumber"},
            {citedRole, "cited"}};
}

// A linear search by id. The pointer refers to the row inside the model's own list, so use it at
// once and do not keep it across an update of the rows.
const AskRow* AskRowListModel::row(const QString& id) const {
    const std::string wanted = id.toStdString();
    for (std::size_t i = 0; i < list().size(); ++i) {
        if (list()[i].id == wanted) return &list()[i];
    }
    return nullptr;
}

QVariant AskRowListModel::value(const AskRow& row, int role) const {
    switch (role) {
        case idRole: return qtString(row.id);
        case kindRole: return kindName(row.kind);
        case titleRole: return qtString(row.title);
        case detailRole: return qtString(row.detail);
        // Joined here so that the delegate gets one string: the tags "A" and "B" become "A · B", a
        // single tag has no separator, and no tags give an empty string.
        case tagsRole: {
            QStringList tags;
            for (const std::string& tag : row.tags) tags.append(qtString(tag));
            return tags.join(QStringLiteral(" \u00B7 "));
        }
        case symbolRole: return qtString(row.symbol);
        case badgeRole: return qtString(row.badge.text);
        case badgeSymbolRole: return qtString(row.badge.symbol);
        case badgeToneRole: return toneName(row.badge.tone);
        case badgeHelpRole: return qtString(row.badge.help);
        case hasPassageRole: return row.hasPassage;
        case passageTimeRole: return qtString(row.passageTime);
        case passageSpeakerRole: return qtString(row.passageSpeaker);
        // The note is optional. Without one, both its text and its tone are empty strings, so no
        // tone name is reported for a missing note.
        case passageNoteRole: return row.passageNote ? qtString(row.passageNote->text) : QString();
        case passageNoteToneRole: return row.passageNote ? toneName(row.passageNote->tone) : QString();
        case quoteRole: return qtString(row.quote);
        case canPlayRole: return row.canPlay;
        case playingRole: return row.playing;
        case playHelpRole: return qtString(row.playHelp);
        case openHelpRole: return qtString(row.openHelp);
        case numberRole: return row.number;
        case citedRole: return row.cited;
        default: return {};
    }
}

}  // namespace nolt
