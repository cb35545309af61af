/*
 * Supplies the live transcript list's cells to QML: roleNames() publishes the names that delegates
 * bind to, and value() answers the same roles from one LivePanelRow.
 */
#include "LiveRowListModel.h"

#include <QString>

namespace nolt {

// A new role needs an entry here and a case in value(): without the first no delegate can name it,
// and without the second it reads as an invalid QVariant.
QHash<int, QByteArray> LiveRowListModel::roleNames() const {
    return {{rowIDRole, "rowID"},     {isNoticeRole, "isNotice"},
            {isFinalRole, "isFinal"}, {fromMicrophoneRole, "fromMicrophone"},
            {speakerRole, "speaker"}, {timeRole, "time"},
            {textRole, "text"},       {pinnedRole, "pinned"},
            {pinNameRole, "pinName"}, {accessibleLabelRole, "accessibleLabel"}};
}

QVariant LiveRowListModel::value(const LivePanelRow& row, int role) const {
    switch (role) {
        case rowIDRole: return QString::fromStdString(row.row.id);
        // Compared here, so that QML gets a plain bool instead of the enum.
        case isNoticeRole: return row.row.kind == LiveTranscriptRow::Kind::notice;
        case isFinalRole: return row.row.isFinal;
        case fromMicrophoneRole: return row.row.source == AudioArtifact::Source::microphone;
        case speakerRole: return QString::fromStdString(row.speaker);
        case timeRole: return QString::fromStdString(row.time);
        case textRole: return QString::fromStdString(row.row.text);
        case pinnedRole: return row.pinned;
        case pinNameRole: return QString::fromStdString(row.pinName);
        case accessibleLabelRole: return QString::fromStdString(row.accessibleLabel);
        default: return {};
    }
}

}  // namespace nolt
