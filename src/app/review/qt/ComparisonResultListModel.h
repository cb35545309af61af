// The results a comparison sheet shows, one card each, keyed by the result's id: who wrote it,
// its cost, its usage line, its notes and its rating.
//
// Threads: the main thread.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <string>

#include "app/base/qt/KeyedListModel.h"

namespace nolt {

struct ComparisonRow {
    std::string id;
    std::string title;
    std::string cost;
    std::string usage;
    std::string notes;
    std::int64_t rating = 0;
    bool operator==(const ComparisonRow&) const = default;
};

class ComparisonResultListModel : public KeyedListModel<ComparisonRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.comparison.results.")

public:
    enum Role { resultIDRole = Qt::UserRole + 1, titleRole, costRole, usageRole, notesRole, ratingRole };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const ComparisonRow& row, int role) const override;
};

}  // namespace nolt
