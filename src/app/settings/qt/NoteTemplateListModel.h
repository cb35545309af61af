// The rows of the templates tab: one per note template of the Settings window's draft, in list
// order, keyed by the template's id, with its texts and its guidance counter.
//
// Threads: the main thread.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <string>

#include "app/base/qt/KeyedListModel.h"
#include "core/base/UUID.h"

namespace nolt {

struct NoteTemplateRow {
    UUID id;
    std::string header;
    std::string title;
    std::string outline;
    std::string guidance;
    std::string guidanceHint;
    // "1,234 / 2,000" in the person's locale; past the limit it is a warning.
    std::string counter;
    bool counterOver = false;
    bool operator==(const NoteTemplateRow&) const = default;
};

class NoteTemplateListModel : public KeyedListModel<NoteTemplateRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.templates.rows.")

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        headerRole,
        titleRole,
        outlineRole,
        guidanceRole,
        guidanceHintRole,
        counterRole,
        counterOverRole
    };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const NoteTemplateRow& row, int role) const override;
};

}  // namespace nolt
