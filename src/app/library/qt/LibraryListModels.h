// The library's rows as QML lists, each keyed by its stable identity so views keep their scroll
// position and selection while rows change: the library list (meetings or search results), the
// folders section, the home screen's meeting rows, and the items of a menu (the library tools,
// the folder menus, the tag filter). Rows are the plain presenters' values; only value()
// converts them.
//
// Threads: the main thread.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <string>

#include "app/base/qt/KeyedListModel.h"
#include "app/library/FoldersSection.h"
#include "app/library/HomeScreen.h"
#include "app/library/LibraryList.h"

namespace nolt {

// An item of a menu shown by the library's views.
struct MenuItemRow {
    // What choosing it names: an action, a folder's identifier, a tag.
    std::string id;
    std::string title;
    bool enabled = true;
    bool checked = false;
    bool dividerBefore = false;
    bool operator==(const MenuItemRow&) const = default;
};

// The text by which a folder filter is named in QML: "all", "unfiled", "fromDevices" or the
// folder's identifier.
std::string filterKey(const SidebarFolderFilter& filter);

struct FolderRowKey {
    std::string operator()(const FolderRowItem& row) const { return filterKey(row.filter); }
};

class LibraryRowListModel : public KeyedListModel<LibraryRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.library.rows.")

public:
    enum Role {
        meetingIDRole = Qt::UserRole + 1,
        isResultRole,
        titleRole,
        dateRole,
        phaseRole,
        toneRole,
        tagsRole,
        sourceRole,
        excerptRole
    };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const LibraryRow& row, int role) const override;
};

// One row of the library list read by its index, for a view of the row: its roles as C++
// properties, read again when the row's index or the row changes. A view reused for many rows
// that declared them in QML would keep each text it is given in the JavaScript heap, whose
// collector then stalls a frame every few hundred rows scrolled.
class LibraryRowData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nolt::LibraryRowListModel* model READ model WRITE setModel NOTIFY modelChanged FINAL)
    // -1, or one past the last row: a row without texts.
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged FINAL)
    Q_PROPERTY(QString meetingID READ meetingID NOTIFY changed FINAL)
    Q_PROPERTY(bool isResult READ isResult NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString date READ date NOTIFY changed FINAL)
    Q_PROPERTY(QString phase READ phase NOTIFY changed FINAL)
    Q_PROPERTY(QString tone READ tone NOTIFY changed FINAL)
    Q_PROPERTY(QString tags READ tags NOTIFY changed FINAL)
    Q_PROPERTY(QString source READ source NOTIFY changed FINAL)
    Q_PROPERTY(QString excerpt READ excerpt NOTIFY changed FINAL)

public:
    using QObject::QObject;

    LibraryRowListModel* model() const { return model_; }
    void setModel(LibraryRowListModel* model);
    int index() const { return index_; }
    void setIndex(int index);
    const QString& meetingID() const { return texts_[meetingID_]; }
    bool isResult() const { return isResult_; }
    const QString& title() const { return texts_[title_]; }
    const QString& date() const { return texts_[date_]; }
    const QString& phase() const { return texts_[phase_]; }
    const QString& tone() const { return texts_[tone_]; }
    const QString& tags() const { return texts_[tags_]; }
    const QString& source() const { return texts_[source_]; }
    const QString& excerpt() const { return texts_[excerpt_]; }

signals:
    void modelChanged();
    void indexChanged();
    // Any of the row's roles changed.
    void changed();

private:
    enum Text { meetingID_, title_, date_, phase_, tone_, tags_, source_, excerpt_, textCount_ };
    void read();

    LibraryRowListModel* model_ = nullptr;
    int index_ = -1;
    bool isResult_ = false;
    std::array<QString, textCount_> texts_;
    QMetaObject::Connection connections_[6];
};

class FolderRowListModel : public KeyedListModel<FolderRowItem, FolderRowKey> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.library.folders.")

public:
    enum Role {
        filterRole = Qt::UserRole + 1,
        titleRole,
        iconRole,
        countRole,
        selectedRole,
        dropTargetRole,
        helpRole,
        accessibleNameRole
    };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const FolderRowItem& row, int role) const override;
};

class HomeRowListModel : public KeyedListModel<HomeRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.home.")

public:
    enum Role { meetingIDRole = Qt::UserRole + 1, titleRole, detailRole, needsAttentionRole };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const HomeRow& row, int role) const override;
};

class MenuItemListModel : public KeyedListModel<MenuItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.library.")

public:
    enum Role { itemIDRole = Qt::UserRole + 1, titleRole, enabledRole, checkedRole, dividerBeforeRole };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const MenuItemRow& row, int role) const override;
};

}  // namespace nolt
