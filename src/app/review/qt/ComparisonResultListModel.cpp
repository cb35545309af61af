/*
 * Gives the rows to QML: roleNames() sets the names a delegate uses and value() reads the field
 * behind a role, so a new role needs an entry in both.
 */
#include "ComparisonResultListModel.h"

namespace nolt {

QHash<int, QByteArray> ComparisonResultListModel::roleNames() const {
    return {{resultIDRole, "resultID"}, {titleRole, "title"}, {costRole, "cost"},
            {usageRole, "usage"},       {notesRole, "notes"}, {ratingRole, "rating"}};
}

QVariant ComparisonResultListModel::value(const ComparisonRow& row, int role) const {
    switch (role) {
        case resultIDRole: return QString::fromStdString(row.id);
        case titleRole: return QString::fromStdString(row.title);
        case costRole: return QString::fromStdString(row.cost);
        case usageRole: return QString::fromStdString(row.usage);
        case notesRole: return QString::fromStdString(row.notes);
        // Narrowed from 64 bits to int, a type QVariant stores directly.
        case ratingRole: return static_cast<int>(row.rating);
        default: return {};
    }
}

}  // namespace nolt
