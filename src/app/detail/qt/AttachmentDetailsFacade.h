// The QML face of the material details editor (App.attachmentDetails). The main window asks for
// the editor by setting its state's `editingAttachment`; the facade then seeds an editor for
// that material of the selected meeting (or of the meeting that holds it) and `open` turns
// true. The sheet edits the caption, the recording part and the time, Save checks and writes
// them (and closes on success), Cancel and Close close without writing. Whether the material
// is still there is looked at again whenever the meetings change; the typed fields stay.
//
// Threads: the main thread. Everything referenced must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "app/base/Subscriptions.h"
#include "app/detail/AttachmentDetailsEditor.h"
#include "app/library/MainWindowState.h"

namespace nolt {

class AttachmentDetailsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.attachmentDetails.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    // The meeting or the material is gone: the sheet shows `removedText` and Close.
    Q_PROPERTY(bool removed READ removed NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY changed)
    // The "Recording part" choices; the first is "No audio link".
    Q_PROPERTY(QStringList parts READ parts NOTIFY changed)
    Q_PROPERTY(int partIndex READ partIndex WRITE setPartIndex NOTIFY changed)
    Q_PROPERTY(bool showsTime READ showsTime NOTIFY changed)
    Q_PROPERTY(QString time READ time WRITE setTime NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString removedText READ removedText CONSTANT)
    Q_PROPERTY(QString timeNote READ timeNote CONSTANT)

public:
    AttachmentDetailsFacade(MeetingStore& store, FileSystem& files, MainWindowState& window, QObject* parent = nullptr);

    bool open() const { return editor_.has_value(); }
    bool removed() const;
    QString displayName() const;
    QString caption() const;
    void setCaption(const QString& caption);
    QStringList parts() const;
    int partIndex() const;
    void setPartIndex(int index);
    bool showsTime() const { return editor_ && editor_->artifactID.has_value(); }
    QString time() const;
    void setTime(const QString& time);
    QString error() const;
    QString title() const { return QStringLiteral("Material details"); }
    QString removedText() const;
    QString timeNote() const;

    // Checks and writes; true when the sheet closed.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    void begin(const std::optional<MeetingAttachment>& attachment);
    std::vector<AttachmentDetailsEditor::Option> options() const;

    MeetingStore& store_;
    FileSystem& files_;
    MainWindowState& window_;
    std::optional<AttachmentDetailsEditor> editor_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
