// The passage repair sheet's QML face (App.passageRepair): what the sheet shows (PassageRepairSheet's
// view), the fields it binds, the engine and language pickers, and its buttons. The range fields
// show and read decimals with two fraction digits in the person's locale. Every property changes
// with changed().
//
// Threads: the main thread. The sheet and the recognizer's languages must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/speech/SystemSpeechLanguages.h"
#include "app/detail/PassageRepairSheet.h"
#include "app/speech/TranscriptionLanguagePicker.h"
#include "core/text/DateFormatter.h"

namespace nolt {

class PassageRepairFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.passageRepair.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool gone READ gone NOTIFY changed)
    Q_PROPERTY(QString goneText READ goneText NOTIFY changed)
    Q_PROPERTY(QString originalText READ originalText NOTIFY changed)
    // Empty without earlier wordings.
    Q_PROPERTY(QString earlierTitle READ earlierTitle NOTIFY changed)
    Q_PROPERTY(QStringList earlierLines READ earlierLines NOTIFY changed)
    Q_PROPERTY(bool playEnabled READ playEnabled NOTIFY changed)
    Q_PROPERTY(QString rangeStart READ rangeStart NOTIFY changed)
    Q_PROPERTY(QString rangeEnd READ rangeEnd NOTIFY changed)
    Q_PROPERTY(QStringList engines READ engines NOTIFY changed)
    Q_PROPERTY(int engineIndex READ engineIndex WRITE setEngineIndex NOTIFY changed)
    Q_PROPERTY(QStringList languages READ languages NOTIFY changed)
    Q_PROPERTY(int languageIndex READ languageIndex WRITE setLanguageIndex NOTIFY changed)
    Q_PROPERTY(QString retryTitle READ retryTitle NOTIFY changed)
    Q_PROPERTY(bool retryEnabled READ retryEnabled NOTIFY changed)
    // Each empty while it does not apply.
    Q_PROPERTY(QString downloadNote READ downloadNote NOTIFY changed)
    Q_PROPERTY(QString offDeviceNote READ offDeviceNote NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString editedTranscriptNote READ editedTranscriptNote NOTIFY changed)
    Q_PROPERTY(QString candidate READ candidate NOTIFY changed)
    Q_PROPERTY(QString accepted READ accepted WRITE setAccepted NOTIFY changed)
    Q_PROPERTY(QString vocabularyTerm READ vocabularyTerm WRITE setVocabularyTerm NOTIFY changed)
    Q_PROPERTY(QString heardAs READ heardAs WRITE setHeardAs NOTIFY changed)
    Q_PROPERTY(bool acceptEnabled READ acceptEnabled NOTIFY changed)

public:
    // `locale`: the ICU locale the language names are written in; the revisions' dates follow
    // the person's date locale (DateFormatter::forUse).
    PassageRepairFacade(PassageRepairSheet& sheet, SystemSpeechLanguages& languages, std::string locale,
                        QObject* parent = nullptr);

    bool open() const { return view_.open; }
    QString title() const;
    bool gone() const { return view_.gone; }
    QString goneText() const;
    QString originalText() const;
    QString earlierTitle() const;
    QStringList earlierLines() const;
    bool playEnabled() const { return view_.playEnabled; }
    QString rangeStart() const;
    QString rangeEnd() const;
    QStringList engines() const;
    int engineIndex() const;
    void setEngineIndex(int index);
    QStringList languages() const;
    int languageIndex() const;
    void setLanguageIndex(int index);
    QString retryTitle() const;
    bool retryEnabled() const { return view_.retryEnabled; }
    QString downloadNote() const;
    QString offDeviceNote() const;
    QString error() const;
    QString editedTranscriptNote() const;
    QString candidate() const;
    QString accepted() const;
    void setAccepted(const QString& text);
    QString vocabularyTerm() const;
    void setVocabularyTerm(const QString& term);
    QString heardAs() const;
    void setHeardAs(const QString& phrase);
    bool acceptEnabled() const { return view_.acceptEnabled; }

    // The range fields' texts as typed; a text that is no number makes the range invalid.
    Q_INVOKABLE void setRange(const QString& start, const QString& end);
    Q_INVOKABLE void play() { sheet_.play(); }
    Q_INVOKABLE void retry() { sheet_.retry(); }
    Q_INVOKABLE void accept() { sheet_.accept(); }
    Q_INVOKABLE void done() { sheet_.close(); }

signals:
    void changed();

private:
    void refresh();

    PassageRepairSheet& sheet_;
    SystemSpeechLanguages& recognizer_;
    std::string locale_;
    DateFormatter dates_;
    PassageRepairSheet::View view_;
    // The language picker's entries without its dividers.
    std::vector<TranscriptionLanguagePicker::Entry> languages_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
