/*
 * Turns the detail pane's rows into the roles that QML delegates read. A refresh hands new rows to
 * a model's assign(), the keyed base compares them with those shown, and value() converts a single
 * role when a view asks for it. The passage model differs: its rows are pointers into a shared
 * passage list, so replacing that list takes a fixed order of steps, and the full row is built on
 * demand and kept for the reads that follow. Role names here and the cases in value() have to
 * agree with each model's Role enumeration.
 */
#include "DetailListModels.h"

#include <QList>
#include <QUrl>

#include <utility>

#include "DetailValues.h"
#include "PartWarningValue.h"
#include "PauseValue.h"
#include "SpeakerTagValue.h"

namespace nolt {

using namespace DetailValues;

// --- Passages ----------------------------------------------------------------------------------

void PassageListModel::assign(std::shared_ptr<const PassageList> list) {
    // A row is the list's address and a place in it, so this loop builds no PassageRow; a null
    // list leaves rows empty and clears the model.
    std::vector<ListedPassage> rows;
    if (list) {
        rows.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) rows.push_back({list.get(), i});
    }
    // Rows left as they were point into the list shown so far until they are rebased.
    const std::shared_ptr<const PassageList> previous = std::exchange(shown_, std::move(list));
    // The cached row is matched by list address and index. Forgetting it here keeps an entry made
    // from the old list from answering for a new one.
    madeFor_.reset();
    // Old and new rows are compared through sameRow(), which reads both lists; previous therefore
    // has to stay alive until rebase() has pointed the kept rows at the new list.
    KeyedListModel::assign(rows);
    rebase(std::move(rows));
    // Views may read old rows while assign() runs and so fill the cache again. Once previous is
    // freed, a later list could be allocated at the same address, and index 3 of it would match a
    // stale entry for index 3.
    madeFor_.reset();
}

QHash<int, QByteArray> PassageListModel::roleNames() const {
    return {{passageIDRole, "passageID"},
            {pausesRole, "pauses"},
            {tagRole, "tag"},
            {timeRole, "time"},
            {textRole, "text"},
            {availableRole, "available"},
            {uncertainRole, "uncertain"},
            {playingRole, "playing"},
            {highlightedRole, "highlighted"},
            {pinnedRole, "pinned"},
            {playHelpRole, "playHelp"},
            {suggestionRole, "suggestion"},
            {useSpellingEnabledRole, "useSpellingEnabled"},
            {repairEnabledRole, "repairEnabled"},
            {pinTitleRole, "pinTitle"},
            {showsConfirmRole, "showsConfirm"},
            {confirmEnabledRole, "confirmEnabled"}};
}

// Text that is no identifier gives -1 just like a passage that is not listed, so callers test for
// a negative row alone.
int PassageListModel::rowOf(const QString& passageID) const {
    const std::optional<UUID> parsed = uuid(passageID);
    if (!parsed) return -1;
    const std::optional<std::size_t> index = list().indexOf(*parsed);
    return index ? static_cast<int>(*index) : -1;
}

// Returns a copy, since the row behind made() is overwritten when another passage is read.
std::optional<PassageRow> PassageListModel::passage(const QString& passageID) const {
    const int row = rowOf(passageID);
    if (row < 0) return std::nullopt;
    return made(list()[static_cast<std::size_t>(row)]);
}

const PassageRow& PassageListModel::made(const ListedPassage& listed) const {
    // Compares address and index, not ListedPassage's own ==, which asks sameRow() how the rows
    // show rather than where they are. A delegate reading all 17 roles of one passage in a row
    // thus builds its row once.
    if (!madeFor_ || madeFor_->list != listed.list || madeFor_->index != listed.index) {
        made_ = listed.list->row(listed.index);
        madeFor_ = listed;
    }
    return made_;
}

QVariant PassageListModel::value(const ListedPassage& listed, int role) const {
    const PassageRow& row = made(listed);
    switch (role) {
        case passageIDRole: return id(row.id);
        case pausesRole: {
            QList<PauseValue> pauses;
            for (const PassageRow::Pause& pause : row.pausesBefore) {
                pauses.push_back(PauseValue{text(pause.id), text(pause.text), text(pause.accessibleName)});
            }
            return QVariant::fromValue(pauses);
        }
        // A passage without a tag gets a default value, so the role has the same type in each row.
        case tagRole: return QVariant::fromValue(row.tag ? SpeakerTagValue::of(*row.tag) : SpeakerTagValue{});
        case timeRole: return text(row.time);
        case textRole: return text(row.text);
        case availableRole: return row.available;
        case uncertainRole: return row.uncertain;
        case playingRole: return row.playing;
        case highlightedRole: return row.highlighted;
        case pinnedRole: return row.pinned;
        case playHelpRole: return text(row.playHelp);
        case suggestionRole: return text(row.suggestionText);
        case useSpellingEnabledRole: return row.useSpellingEnabled;
        case repairEnabledRole: return row.repairEnabled;
        case pinTitleRole: return text(row.pinTitle);
        case showsConfirmRole: return row.showsConfirm;
        case confirmEnabledRole: return row.confirmEnabled;
        default: return {};
    }
}

// --- Saved recordings --------------------------------------------------------------------------

QHash<int, QByteArray> SavedRecordingListModel::roleNames() const {
    return {{artifactIDRole, "artifactID"},
            {symbolRole, "symbol"},
            {titleRole, "title"},
            {partsRole, "parts"},
            {fullyAvailableRole, "fullyAvailable"},
            {durationRole, "duration"},
            {playingRole, "playing"},
            {warningsRole, "warnings"}};
}

QVariant SavedRecordingListModel::value(const TranscriptPane::Recording& row, int role) const {
    switch (role) {
        // The first artifact's identifier stands for the recording, the same field
        // SavedRecordingKey uses to match rows.
        case artifactIDRole: return id(row.firstArtifactID);
        case symbolRole: return symbol(row.systemImage);
        case titleRole: return text(row.title);
        case partsRole: return text(row.parts);
        case fullyAvailableRole: return row.fullyAvailable;
        case durationRole: return text(row.duration);
        case playingRole: return row.playing;
        case warningsRole: {
            QList<PartWarningValue> warnings;
            for (const TranscriptPane::PartWarning& warning : row.warnings) {
                // The identifier goes back to the facade's retryPart(), which looks the warning up
                // by it.
                warnings.push_back(PartWarningValue{id(warning.artifactID), text(warning.title), warning.quietExpected,
                                                    warning.retryEnabled});
            }
            return QVariant::fromValue(warnings);
        }
        default: return {};
    }
}

// --- Materials ---------------------------------------------------------------------------------

QHash<int, QByteArray> MaterialListModel::roleNames() const {
    return {{materialIDRole, "materialID"},
            {nameRole, "name"},
            {fileExistsRole, "fileExists"},
            {thumbnailRole, "thumbnail"},
            {sizeRole, "size"},
            {detailsEnabledRole, "detailsEnabled"},
            {indexingRole, "indexing"},
            {indexingHelpRole, "indexingHelp"},
            {indexEnabledRole, "indexEnabled"},
            {removeEnabledRole, "removeEnabled"},
            {hasCaptionRole, "hasCaption"},
            {captionRole, "caption"},
            {photoMomentRole, "photoMoment"},
            {listenRole, "listen"},
            {listenEnabledRole, "listenEnabled"}};
}

namespace {

// none takes the break to the last return, as would a value outside the enumeration.
QString indexingText(MaterialRow::Indexing indexing) {
    switch (indexing) {
        case MaterialRow::Indexing::running: return QStringLiteral("running");
        case MaterialRow::Indexing::indexed: return QStringLiteral("indexed");
        case MaterialRow::Indexing::offered: return QStringLiteral("offered");
        case MaterialRow::Indexing::none: break;
    }
    return QStringLiteral("none");
}

}  // namespace

QVariant MaterialListModel::value(const MaterialRow& row, int role) const {
    switch (role) {
        case materialIDRole: return id(row.id);
        case nameRole: return text(row.name);
        case fileExistsRole: return row.fileExists;
        case thumbnailRole:
            // An absent thumbnail becomes an empty URL. A present path goes through
            // fromLocalFile(), so a character such as # in a file name is not read as URL syntax.
            return row.thumbnail ? QUrl::fromLocalFile(QString::fromStdString(row.thumbnail->string())) : QUrl();
        case sizeRole: return text(row.size);
        case detailsEnabledRole: return row.detailsEnabled;
        case indexingRole: return indexingText(row.indexing);
        case indexingHelpRole: return text(row.indexingHelp);
        case indexEnabledRole: return row.indexEnabled;
        case removeEnabledRole: return row.removeEnabled;
        // text() gives an empty string both for no caption and for an empty one; this role tells
        // them apart.
        case hasCaptionRole: return row.caption.has_value();
        case captionRole: return text(row.caption);
        case photoMomentRole: return text(row.photoMoment);
        case listenRole: return text(row.listen);
        case listenEnabledRole: return row.listenEnabled;
        default: return {};
    }
}

// --- Pinned moments ----------------------------------------------------------------------------

QHash<int, QByteArray> PinnedMomentListModel::roleNames() const {
    return {{momentIDRole, "momentID"}, {isMarkerRole, "isMarker"}, {symbolRole, "symbol"},
            {textRole, "text"},         {helpRole, "help"},         {playableRole, "playable"}};
}

QVariant PinnedMomentListModel::value(const PinnedMoments::Chip& row, int role) const {
    switch (role) {
        case momentIDRole: return id(row.id);
        case isMarkerRole: return row.isMarker;
        case symbolRole: return symbol(row.systemImage);
        case textRole: return text(row.text);
        case helpRole: return text(row.help);
        case playableRole: return row.playable;
        default: return {};
    }
}

}  // namespace nolt
