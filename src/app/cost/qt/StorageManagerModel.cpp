/*
 * Turns a measurement of the library into table rows for QML and keeps the sort and the selection
 * beside them. The methods that change the measurement or the sort store the new value and then
 * call rebuild, the one place that writes the rows and tells the view how they changed. The
 * selection is held by meeting id, outside the rows, so it follows a meeting when sorting moves
 * it.
 */
#include "app/cost/qt/StorageManagerModel.h"

#include <algorithm>

namespace nolt {

StorageManagerModel::StorageManagerModel(QObject* parent)
    : QAbstractListModel(parent), dates_(DateFormatter::forUse(DateFormatter::Use::day)) {}

int StorageManagerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant StorageManagerModel::data(const QModelIndex& index, int role) const {
    // A valid index has a row of at least 0, so only the upper end is tested before the cast to an
    // unsigned index.
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const StorageManagerRows::Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Role::title: return QString::fromStdString(row.title);
        case Role::date: return QString::fromStdString(row.date);
        case Role::audio: return QString::fromStdString(row.audio);
        case Role::attachments: return QString::fromStdString(row.attachments);
        case Role::total: return QString::fromStdString(row.total);
        case Role::keepsAudioForever: return row.keepsAudioForever;
        case Role::selected: return selection_.contains(row.id);
        default: return {};
    }
}

QHash<int, QByteArray> StorageManagerModel::roleNames() const {
    return {{Role::title, "title"},      {Role::date, "date"},
            {Role::audio, "audio"},      {Role::attachments, "attachments"},
            {Role::total, "total"},      {Role::keepsAudioForever, "keepsAudioForever"},
            {Role::selected, "selected"}};
}

void StorageManagerModel::setUsage(LibraryUsage usage) {
    usage_ = std::move(usage);
    // Only ids that the new measurement still lists are carried over, so a meeting that is gone
    // cannot stay counted as selected.
    std::unordered_set<UUID> kept;
    for (const LibraryUsage::MeetingUsage& meeting : usage_.meetings) {
        if (selection_.contains(meeting.id)) kept.insert(meeting.id);
    }
    // The kept set is a part of the old selection, so equal sizes mean equal sets: three selected
    // with one meeting gone gives 2 against 3, and the signal is sent.
    const bool changed = kept.size() != selection_.size();
    selection_ = std::move(kept);
    rebuild();
    if (changed) emit selectionChanged();
}

void StorageManagerModel::reset() {
    column_ = StorageManagerRows::Column::audio;
    ascending_ = false;
    selection_.clear();
    usage_ = {};
    rebuild();
    emit sortChanged();
    emit selectionChanged();
}

void StorageManagerModel::sortBy(int column) {
    if (column < 0 || column > static_cast<int>(StorageManagerRows::Column::total)) return;
    const auto chosen = static_cast<StorageManagerRows::Column>(column);
    // This must run before column_ is overwritten, since it compares with the old column. A new
    // column starts descending, except the meeting column: from the state after a reset, sortBy(0)
    // sorts ascending and a second sortBy(0) descending.
    ascending_ = chosen == column_ ? !ascending_ : chosen == StorageManagerRows::Column::meeting;
    column_ = chosen;
    rebuild();
    emit sortChanged();
}

void StorageManagerModel::setSelected(int row, bool selected) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const UUID& id = rows_[static_cast<std::size_t>(row)].id;
    // Setting a row to the state it already has sends no signals.
    if (selected == selection_.contains(id)) return;
    if (selected) {
        selection_.insert(id);
    } else {
        selection_.erase(id);
    }
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Role::selected});
    emit selectionChanged();
}

void StorageManagerModel::rebuild() {
    std::vector<StorageManagerRows::Row> rows = StorageManagerRows::of(usage_, column_, ascending_, dates_);
    const auto sameMeeting = [](const StorageManagerRows::Row& a, const StorageManagerRows::Row& b) {
        return a.id == b.id;
    };
    // The comparison goes by position, so the meetings A, B turning into B, A reset the model just
    // as an added or removed meeting does.
    if (!std::ranges::equal(rows, rows_, sameMeeting)) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // The same meetings in the same order change in place, so the rows on screen, the focus
    // and a screen reader's action in flight survive a new measurement.
    for (std::size_t at = 0; at < rows.size(); ++at) {
        if (rows[at] == rows_[at]) continue;
        rows_[at] = std::move(rows[at]);
        const QModelIndex changed = index(static_cast<int>(at));
        // No roles are named, which tells the view that any of the row's values may have changed.
        emit dataChanged(changed, changed);
    }
}

}  // namespace nolt
