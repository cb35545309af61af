// The QML face of the "Import Granola notes" sheet: shown while the window's flag is set, the
// summary line, the reading error or the result, the new notes whose date could not be read,
// the first 20 notes of the export with their date and parts, and "Import N new notes". Main
// thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/base/qt/KeyedListModel.h"
#include "app/importcenter/GranolaImport.h"

namespace nolt {

struct GranolaPreviewRow {
    std::string id;
    std::string title;
    std::string detail;

    bool operator==(const GranolaPreviewRow&) const = default;
};

class GranolaPreviewListModel : public KeyedListModel<GranolaPreviewRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.granola.preview.")

public:
    enum Role { titleRole = Qt::UserRole + 1, detailRole };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const GranolaPreviewRow& row, int role) const override;
};

class GranolaImportFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.granola.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString finished READ finished NOTIFY changed)
    Q_PROPERTY(QString dateWarning READ dateWarning NOTIFY changed)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY changed)
    Q_PROPERTY(nolt::GranolaPreviewListModel* preview READ preview CONSTANT)
    Q_PROPERTY(QString importLabel READ importLabel NOTIFY changed)
    Q_PROPERTY(bool canImport READ canImport NOTIFY changed)

public:
    // `model`, `showing` (the window's flag), `store` and `library` (whose operation disables
    // the import) must outlive the facade.
    GranolaImportFacade(GranolaImport& model, Published<bool>& showing, MeetingStore& store, QObject* parent = nullptr);

    bool open() const { return showing_.get(); }
    QString summary() const;
    QString error() const;
    QString finished() const;
    QString dateWarning() const;
    bool hasRows() const { return !model_.state().get().rows.empty(); }
    GranolaPreviewListModel* preview() { return &preview_; }
    QString importLabel() const;
    bool canImport() const { return model_.canImport(); }

    Q_INVOKABLE void choose() { model_.choose(); }
    Q_INVOKABLE void importRows() { model_.importRows(); }
    Q_INVOKABLE void close() { showing_.set(false); }

    // The preview's detail line: the date in the person's short format, then "summary", "my
    // notes" and "transcript" as the note has them, joined by " · ".
    static std::string detailOf(const GranolaCSV::Row& row);

signals:
    void changed();

private:
    GranolaImport& model_;
    Published<bool>& showing_;
    GranolaPreviewListModel preview_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
