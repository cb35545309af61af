/*
 * Turns plain row values into the role names and QVariants that QML delegates bind to, and keeps
 * the texts of one library row cached in LibraryRowData. In each list model, roleNames() and
 * value() form two halves of one table, so a role added to one has to be added to the other.
 * LibraryRowData goes through its model's data(), so it sees the same converted values as a
 * delegate would. Its setters and the model's change signals all end in read(), the only place
 * where the cache is written.
 */
#include "app/library/qt/LibraryListModels.h"

#include "app/base/qt/QtString.h"

#include <QString>

namespace nolt {

// The key is also the row's identity in FolderRowListModel, through FolderRowKey. Changing one of
// these words therefore changes both what QML compares with and which rows count as the same.
std::string filterKey(const SidebarFolderFilter& filter) {
    switch (filter.kind) {
        case SidebarFolderFilter::Kind::all: return "all";
        case SidebarFolderFilter::Kind::unfiled: return "unfiled";
        case SidebarFolderFilter::Kind::fromDevices: return "fromDevices";
        // A folder filter that carries no identifier reads as "all".
        case SidebarFolderFilter::Kind::folder: return filter.folderID ? filter.folderID->text() : "all";
    }
    // Reached only by a kind outside the enumerators; without a default in the switch, compilers
    // can warn about a new kind that has no case.
    return "all";
}

QHash<int, QByteArray> LibraryRowListModel::roleNames() const {
    return {{meetingIDRole, "meetingID"}, {isResultRole, "isResult"}, {titleRole, "title"},
            {dateRole, "date"},           {phaseRole, "phase"},       {toneRole, "tone"},
            {tagsRole, "tags"},           {sourceRole, "source"},     {excerptRole, "excerpt"}};
}

QVariant LibraryRowListModel::value(const LibraryRow& row, int role) const {
    switch (role) {
        case meetingIDRole: return qtString(row.id.text());
        case isResultRole: return row.kind == LibraryRow::Kind::result;
        // Qt's standard role answers with the title too, for callers that know nothing of the
        // custom roles.
        case Qt::DisplayRole:
        case titleRole: return qtString(row.title);
        case dateRole: return qtString(row.date);
        case phaseRole: return qtString(row.phase);
        case toneRole:
            // QML gets the tone as a word, and any tone but attention and recording reads as
            // "secondary".
            return row.tone == LibraryRow::Tone::attention   ? QStringLiteral("attention")
                   : row.tone == LibraryRow::Tone::recording ? QStringLiteral("recording")
                                                             : QStringLiteral("secondary");
        case tagsRole: return qtString(row.tags);
        case sourceRole: return qtString(row.source);
        case excerptRole: return qtString(row.excerpt);
        default: return {};
    }
}

void LibraryRowData::setModel(LibraryRowListModel* model) {
    if (model == model_) return;
    // The old connections go before the pointer changes, or the previous model's signals would
    // still trigger rereads here. Handles never connected, or already cut, are harmless to
    // disconnect again.
    for (QMetaObject::Connection& connection : connections_) disconnect(connection);
    model_ = model;
    if (model_) {
        // A change of the row's data, or of which row sits at the index.
        const auto reread = [this] { read(); };
        // Only a range covering the index matters: with index_ 5, a change of rows 3 to 7 rereads
        // and one of rows 8 to 9 doesn't.
        connections_[0] = connect(model_, &QAbstractItemModel::dataChanged, this,
                                  [this](const QModelIndex& first, const QModelIndex& last) {
                                      if (index_ >= first.row() && index_ <= last.row()) read();
                                  });
        // Structural changes reread whatever their position, since they can shift rows: after an
        // insertion at row 0, index 4 shows what was row 3. They can also bring an index into
        // range or push it out.
        connections_[1] = connect(model_, &QAbstractItemModel::rowsInserted, this, reread);
        connections_[2] = connect(model_, &QAbstractItemModel::rowsRemoved, this, reread);
        connections_[3] = connect(model_, &QAbstractItemModel::rowsMoved, this, reread);
        connections_[4] = connect(model_, &QAbstractItemModel::layoutChanged, this, reread);
        connections_[5] = connect(model_, &QAbstractItemModel::modelReset, this, reread);
    }
    // Emitted before the reread, so a handler of modelChanged still sees the earlier texts;
    // changed() follows if they differ.
    emit modelChanged();
    read();
}

void LibraryRowData::setIndex(int index) {
    if (index == index_) return;
    index_ = index;
    emit indexChanged();
    read();
}

// Without a model, or with an index outside 0 to rowCount() - 1, every text becomes empty and
// isResult false, so a reused view doesn't keep the previous row's values.
void LibraryRowData::read() {
    const bool valid = model_ && index_ >= 0 && index_ < model_->rowCount();
    const QModelIndex at = valid ? model_->index(index_) : QModelIndex();
    bool differs = false;
    // Compares before storing and notes a difference, so rereading an unchanged row emits nothing.
    const auto take = [&](Text text, int role) {
        QString value = valid ? model_->data(at, role).toString() : QString();
        if (value == texts_[text]) return;
        texts_[text] = std::move(value);
        differs = true;
    };
    take(meetingID_, LibraryRowListModel::meetingIDRole);
    take(title_, LibraryRowListModel::titleRole);
    take(date_, LibraryRowListModel::dateRole);
    take(phase_, LibraryRowListModel::phaseRole);
    take(tone_, LibraryRowListModel::toneRole);
    take(tags_, LibraryRowListModel::tagsRole);
    take(source_, LibraryRowListModel::sourceRole);
    take(excerpt_, LibraryRowListModel::excerptRole);
    const bool result = valid && model_->data(at, LibraryRowListModel::isResultRole).toBool();
    if (result != isResult_) {
        isResult_ = result;
        differs = true;
    }
    // One signal serves all the row's properties and comes after the last of them is stored, so
    // handlers never see a mix of two rows.
    if (differs) emit changed();
}

QHash<int, QByteArray> FolderRowListModel::roleNames() const {
    // The QML name of iconRole is "symbol", so delegates have to ask for that and not for "icon".
    return {{filterRole, "filter"},     {titleRole, "title"},
            {iconRole, "symbol"},       {countRole, "count"},
            {selectedRole, "selected"}, {dropTargetRole, "dropTarget"},
            {helpRole, "help"},         {accessibleNameRole, "accessibleName"}};
}

QVariant FolderRowListModel::value(const FolderRowItem& row, int role) const {
    switch (role) {
        case filterRole: return qtString(filterKey(row.filter));
        case Qt::DisplayRole:
        case titleRole: return qtString(row.title);
        case iconRole: return qtString(row.icon);
        // Cast to an integer type that QVariant has a constructor for, whatever type the row
        // counts in.
        case countRole: return static_cast<qlonglong>(row.count);
        case selectedRole: return row.selected;
        case dropTargetRole: return row.dropTarget;
        case helpRole: return qtString(row.help);
        case accessibleNameRole: return qtString(row.accessibleName);
        default: return {};
    }
}

QHash<int, QByteArray> HomeRowListModel::roleNames() const {
    return {{meetingIDRole, "meetingID"},
            {titleRole, "title"},
            {detailRole, "detail"},
            {needsAttentionRole, "needsAttention"}};
}

QVariant HomeRowListModel::value(const HomeRow& row, int role) const {
    switch (role) {
        case meetingIDRole: return qtString(row.id.text());
        case Qt::DisplayRole:
        case titleRole: return qtString(row.title);
        case detailRole: return qtString(row.detail);
        case needsAttentionRole: return row.needsAttention;
        default: return {};
    }
}

QHash<int, QByteArray> MenuItemListModel::roleNames() const {
    return {{itemIDRole, "itemID"},
            {titleRole, "title"},
            {enabledRole, "enabled"},
            {checkedRole, "checked"},
            {dividerBeforeRole, "dividerBefore"}};
}

QVariant MenuItemListModel::value(const MenuItemRow& row, int role) const {
    switch (role) {
        case itemIDRole: return qtString(row.id);
        case Qt::DisplayRole:
        case titleRole: return qtString(row.title);
        case enabledRole: return row.enabled;
        case checkedRole: return row.checked;
        case dividerBeforeRole: return row.dividerBefore;
        default: return {};
    }
}

}  // namespace nolt
