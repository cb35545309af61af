// The QML face of the spelling helper's row (SpellingHelperRow): its switch, explanation,
// status line and download button over the speech models' preparation, shown while whisper.cpp
// is the transcription it follows. The switch and that choice belong to the caller (the
// Settings draft, or the store itself on the recording setup page), given as its setting;
// `refresh` re-reads them when the caller's values change. Whether the helper (the
// chosen whisper.cpp model, which the helper prompts with the vocabulary) is downloaded is
// looked at each time the row appears, and becomes true when a preparation finishes while it is
// shown. The face runs the preparation it starts, so it is
// made once for the life of the window that shows it.
// Main thread; the loop and the preparation service must outlive the face.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/speech/SpellingHelperConditions.h"
#include "app/speech/SpellingHelperRow.h"
#include "app/speech/SpellingHelperSetting.h"
#include "core/model/ModelChoice.h"
#include "core/async/TaskScope.h"

namespace nolt {

class SpeechModelPreparation;

class SpellingHelperRowFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the Settings window and the recording setup page.")
    Q_PROPERTY(QString switchTitle READ switchTitle CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString downloadTitle READ downloadTitle CONSTANT)
    // whisper.cpp is the transcription the row follows: only then does it belong on screen.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    // "none", "spinner", "progressBar", "warning" or "check".
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    // The bar's value from 0 to 1; -1 without a bar.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool showsDownload READ showsDownload NOTIFY changed)
    Q_PROPERTY(bool downloadEnabled READ downloadEnabled NOTIFY changed)

public:
    struct Sources {
        MainLoop& loop;
        SpeechModelPreparation& preparation;
        // The switch and the transcription choice the row follows (the draft's, or the store's).
        SpellingHelperSetting& setting;
        const SpellingHelperConditions& conditions;
    };

    explicit SpellingHelperRowFacade(Sources sources, QObject* parent = nullptr);

    QString switchTitle() const { return QString::fromUtf8(SpellingHelperRow::kSwitchTitle); }
    QString explanation() const { return QString::fromUtf8(SpellingHelperRow::kExplanation); }
    QString downloadTitle() const { return QString::fromUtf8(SpellingHelperRow::kDownloadTitle); }
    bool shown() const { return sources_.setting.transcription().provider() == AIProvider::whisper; }
    bool enabled() const { return sources_.setting.enabled(); }
    void setEnabled(bool on);
    QString symbol() const;
    double progress() const;
    QString status() const { return QString::fromStdString(row().status); }
    bool showsDownload() const { return row().showsDownload; }
    bool downloadEnabled() const { return row().downloadEnabled; }

    // The row came on screen: whether the helper is downloaded is looked at again.
    Q_INVOKABLE void appeared();
    // Starts the helper's preparation, which downloads its model when it is missing.
    Q_INVOKABLE void download();
    // The caller's switch value or the recording changed.
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    SpellingHelperRow row() const;

    Sources sources_;
    bool downloaded_ = false;
    Subscriptions subscriptions_;
    // Last: a preparation it runs ends before the rest goes.
    TaskScope tasks_;
};

}  // namespace nolt
