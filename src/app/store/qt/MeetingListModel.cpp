/*
 * Copies the few fields a list row shows out of each meeting, hands the whole set to the keyed
 * base model, and converts a row's fields to Qt types only when a view asks for a role.
 * roleNames() gives QML the names of the same role numbers that value() switches on, so a new role
 * has to be added to both.
 */
#include "app/store/qt/MeetingListModel.h"

#include <QDateTime>
#include <QStringList>

namespace nolt {

MeetingRow MeetingRow::of(const Meeting& meeting) {
    return MeetingRow{.id = meeting.id,
                      .title = meeting.title,
                      .createdAt = meeting.createdAt,
                      .state = meeting.state,
                      .tags = meeting.tags(),
                      .folderID = meeting.folderID.optional()};
}

void MeetingListModel::show(const MeetingList& list) {
    std::vector<MeetingRow> rows;
    rows.reserve(list.size());
    for (const Meeting& meeting : list) rows.push_back(MeetingRow::of(meeting));
    assign(std::move(rows));
}

QHash<int, QByteArray> MeetingListModel::roleNames() const {
    return {{meetingIDRole, "meetingID"}, {titleRole, "title"}, {createdAtRole, "createdAt"},
            {stateRole, "state"},         {tagsRole, "tags"},   {folderIDRole, "folderID"}};
}

QVariant MeetingListModel::value(const MeetingRow& row, int role) const {
    switch (role) {
        case meetingIDRole: return QString::fromStdString(row.id.text());
        case Qt::DisplayRole:
        case titleRole: return QString::fromStdString(row.title);
        case createdAtRole:
            // createdAt counts seconds from its own reference date. The offset turns that into
            // Unix seconds, and the factor into milliseconds: 1.5 seconds after the Unix epoch
            // gives 1500. The cast drops any rest below a millisecond.
            return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(
                (row.createdAt.secondsSinceReferenceDate() + Timestamp::kUnixEpochOffset) * 1000.0));
        case stateRole:
            return QString::fromUtf8(Meeting::stateText(row.state).data(),
                                     static_cast<qsizetype>(Meeting::stateText(row.state).size()));
        case tagsRole: {
            QStringList tags;
            for (const std::string& tag : row.tags) tags.push_back(QString::fromStdString(tag));
            return tags;
        }
        // A meeting in no folder yields an empty string, so QML always receives text for this
        // role.
        case folderIDRole: return row.folderID ? QString::fromStdString(row.folderID->text()) : QString();
        default: return {};
    }
}

}  // namespace nolt
