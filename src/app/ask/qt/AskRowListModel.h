// The ask window's lists of results and of numbered sources: one row per section header,
// meeting card, evidence item or source, keyed by a stable id, with the texts and tones the
// delegates show.
//
// Threads: the main thread.
#pragma once

#include <QtQml/qqmlregistration.h>

#include "app/ask/AskRows.h"
#include "app/base/qt/KeyedListModel.h"

namespace nolt {

class AskRowListModel : public KeyedListModel<AskRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.ask.")

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        kindRole,
        titleRole,
        detailRole,
        tagsRole,
        symbolRole,
        badgeRole,
        badgeSymbolRole,
        badgeToneRole,
        badgeHelpRole,
        hasPassageRole,
        passageTimeRole,
        passageSpeakerRole,
        passageNoteRole,
        passageNoteToneRole,
        quoteRole,
        canPlayRole,
        playingRole,
        playHelpRole,
        openHelpRole,
        numberRole,
        citedRole
    };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;
    // The row with this id, if listed.
    const AskRow* row(const QString& id) const;

protected:
    QVariant value(const AskRow& row, int role) const override;
};

// "plain", "secondary", "confirmed", "caution", "alarm" or "plum": the views' colour names.
QString toneName(LibraryAskTexts::Tone tone);

}  // namespace nolt
