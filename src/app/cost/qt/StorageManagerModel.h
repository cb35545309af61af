// The QML face of the storage manager's table: its rows (title, date, sizes, the keep-forever
// pin, whether the row is selected), the column it is sorted by and which way, and the
// selection, which outlives a new measurement for the meetings still in it. Main thread.
#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <unordered_set>
#include <vector>

#include "app/cost/StorageManagerRows.h"

namespace nolt {

class StorageManagerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.storage.manager.")
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool ascending READ ascending NOTIFY sortChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)

public:
    enum Role { title = Qt::UserRole + 1, date, audio, attachments, total, keepsAudioForever, selected };

    explicit StorageManagerModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new measurement; the sort and the selection stay.
    void setUsage(LibraryUsage usage);
    // Back to no rows, no selection and largest audio first, for a new showing.
    void reset();
    const std::unordered_set<UUID>& selection() const { return selection_; }

    int sortColumn() const { return static_cast<int>(column_); }
    bool ascending() const { return ascending_; }
    int selectedCount() const { return static_cast<int>(selection_.size()); }

    // Sorts by the column (0 "Meeting" to 4 "Total"); the column already sorted by turns around.
    Q_INVOKABLE void sortBy(int column);
    Q_INVOKABLE void setSelected(int row, bool selected);

signals:
    void sortChanged();
    void selectionChanged();

private:
    void rebuild();

    LibraryUsage usage_;
    StorageManagerRows::Column column_ = StorageManagerRows::Column::audio;
    bool ascending_ = false;
    std::vector<StorageManagerRows::Row> rows_;
    std::unordered_set<UUID> selection_;
    DateFormatter dates_;
};

}  // namespace nolt
