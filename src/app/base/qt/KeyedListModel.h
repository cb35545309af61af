// A Qt list model over a KeyedList: assign() replaces the rows and emits, around each step of
// the keyed diff, the exact signal for it (rows removed, one row moved, a re-sort as one layout
// change whose persistent indexes follow their rows' ids, rows inserted, data changed: one span
// when the changed rows are scattered widely), never a reset, so views keep their scroll
// position, selection and current item.
//
// A list of the app derives from it per row type (`class LibraryRowListModel : public
// KeyedListModel<LibraryRow>` with Q_OBJECT), names its roles in roleNames() and turns a row
// into a role's value in value(). Rows are plain values; only value() converts to QVariant.
//
// Threads: the main thread.
#pragma once

#include <QAbstractListModel>

#include <unordered_map>
#include <vector>

#include "app/base/KeyedList.h"

namespace nolt {

template <class Row, class KeyOf = RowId>
class KeyedListModel : public QAbstractListModel, private KeyedListListener {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the rows with `rows` (a repeated id keeps its first row).
    void assign(std::vector<Row> rows) { list_.assign(std::move(rows), *this); }
    const KeyedList<Row, KeyOf>& list() const { return list_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const final {
        return parent.isValid() ? 0 : static_cast<int>(list_.size());
    }
    QVariant data(const QModelIndex& index, int role) const final {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
        return value(list_[static_cast<std::size_t>(index.row())], role);
    }

protected:
    // Replaces the rows just assigned with equal ones held elsewhere, with no signal.
    void rebase(std::vector<Row> rows) { list_.rebase(std::move(rows)); }
    // The value of `role` for `row`; an unknown role gives an empty QVariant.
    virtual QVariant value(const Row& row, int role) const = 0;

private:
    static int at(std::size_t index) { return static_cast<int>(index); }

    void willApply(const KeyedListStep& step) override {
        const int first = at(step.first);
        const int last = at(step.first + step.count - 1);
        switch (step.kind) {
            case KeyedListStep::Kind::remove: beginRemoveRows({}, first, last); break;
            case KeyedListStep::Kind::move:
                beginMoveRows({}, first, first, {}, at(step.to > step.first ? step.to + 1 : step.to));
                break;
            case KeyedListStep::Kind::reorder: {
                emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
                reordered_ = persistentIndexList();
                reorderedIds_.clear();
                for (const QModelIndex& index : reordered_) {
                    reorderedIds_.push_back(KeyOf{}(list_[static_cast<std::size_t>(index.row())]));
                }
                break;
            }
            case KeyedListStep::Kind::insert: beginInsertRows({}, first, last); break;
            case KeyedListStep::Kind::change: break;
        }
    }

    void didApply(const KeyedListStep& step) override {
        switch (step.kind) {
            case KeyedListStep::Kind::remove: endRemoveRows(); break;
            case KeyedListStep::Kind::move: endMoveRows(); break;
            case KeyedListStep::Kind::reorder: {
                // Mapped only when some view holds an index: a re-sort of thousands of rows
                // usually has none to follow.
                if (!reordered_.isEmpty()) {
                    std::unordered_map<Id, int> rowOf;
                    rowOf.reserve(step.count);
                    for (std::size_t row = 0; row < step.count; ++row) rowOf.emplace(KeyOf{}(list_[row]), at(row));
                    QModelIndexList moved;
                    moved.reserve(reordered_.size());
                    for (const Id& id : reorderedIds_) moved.push_back(index(rowOf.at(id)));
                    changePersistentIndexList(reordered_, moved);
                    reordered_.clear();
                    reorderedIds_.clear();
                }
                emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
                break;
            }
            case KeyedListStep::Kind::insert: endInsertRows(); break;
            case KeyedListStep::Kind::change:
                emit dataChanged(index(at(step.first)), index(at(step.first + step.count - 1)));
                break;
        }
    }

    using Id = typename KeyedList<Row, KeyOf>::Id;

    KeyedList<Row, KeyOf> list_;
    // Between the two halves of a reorder: the persistent indexes and their rows' ids.
    QModelIndexList reordered_;
    std::vector<Id> reorderedIds_;
};

}  // namespace nolt
