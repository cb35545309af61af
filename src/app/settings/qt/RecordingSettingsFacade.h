// The QML face of the Settings window's Recording tab over the window's draft: the transcription
// engine picker (an engine change also sets that engine's model text), the engine's model (the
// whisper.cpp model picker, or the "Model ID" field of the others), its language, the price per
// audio minute of an API engine, the caption under the engine, the system audio picker with its
// caption, echo reduction, the title of the button that opens the recording setup page (the
// page's own face opens it) and the personal vocabulary as typed. Every control edits the draft
// or its vocabulary text; only "Save settings" stores them. Main thread; the draft must outlive
// the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "app/base/Subscriptions.h"
#include "app/speech/TranscriptionLanguagePicker.h"

namespace nolt {

class SettingsDraft;

class RecordingSettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.recording.")
    Q_PROPERTY(QStringList engines READ engines NOTIFY changed)
    Q_PROPERTY(int engineIndex READ engineIndex WRITE setEngineIndex NOTIFY changed)
    // "whisper": the model picker; "field": the "Model ID" field; "" (PocketSphinx): neither.
    Q_PROPERTY(QString modelKind READ modelKind NOTIFY changed)
    Q_PROPERTY(QStringList whisperModels READ whisperModels CONSTANT)
    Q_PROPERTY(int whisperModelIndex READ whisperModelIndex WRITE setWhisperModelIndex NOTIFY changed)
    Q_PROPERTY(QString modelID READ modelID WRITE setModelID NOTIFY changed)
    // Empty for an engine without a language choice.
    Q_PROPERTY(QStringList languages READ languages NOTIFY changed)
    Q_PROPERTY(int languageIndex READ languageIndex WRITE setLanguageIndex NOTIFY changed)
    Q_PROPERTY(QString languageHelp READ languageHelp NOTIFY changed)
    Q_PROPERTY(QString engineCaption READ engineCaption NOTIFY changed)
    Q_PROPERTY(bool priced READ priced NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY changed)
    Q_PROPERTY(QStringList systemAudioEngines READ systemAudioEngines CONSTANT)
    Q_PROPERTY(int systemAudioIndex READ systemAudioIndex WRITE setSystemAudioIndex NOTIFY changed)
    Q_PROPERTY(QString systemAudioCaption READ systemAudioCaption NOTIFY changed)
    Q_PROPERTY(bool reduceEcho READ reduceEcho WRITE setReduceEcho NOTIFY changed)
    // The floating recording pill, where this display server lets a window float.
    Q_PROPERTY(bool showIndicator READ showIndicator WRITE setShowIndicator NOTIFY changed)
    Q_PROPERTY(QString indicatorCaption READ indicatorCaption CONSTANT)
    Q_PROPERTY(QString vocabulary READ vocabulary WRITE setVocabulary NOTIFY changed)
    Q_PROPERTY(QString engineHeading READ engineHeading CONSTANT)
    Q_PROPERTY(QString providerLabel READ providerLabel CONSTANT)
    Q_PROPERTY(QString modelLabel READ modelLabel CONSTANT)
    Q_PROPERTY(QString modelIDLabel READ modelIDLabel CONSTANT)
    Q_PROPERTY(QString languageLabel READ languageLabel CONSTANT)
    Q_PROPERTY(QString priceLabel READ priceLabel CONSTANT)
    Q_PROPERTY(QString systemAudioHeading READ systemAudioHeading CONSTANT)
    Q_PROPERTY(QString reduceEchoTitle READ reduceEchoTitle CONSTANT)
    Q_PROPERTY(QString echoCaption READ echoCaption CONSTANT)
    // The "Find speakers" section: the speaker model of the draft, and where each model is.
    Q_PROPERTY(QString speakerEngineTitle READ speakerEngineTitle CONSTANT)
    Q_PROPERTY(QString speakerEngineLabel READ speakerEngineLabel CONSTANT)
    Q_PROPERTY(QList<QString> speakerEngines READ speakerEngines CONSTANT)
    Q_PROPERTY(int speakerEngineIndex READ speakerEngineIndex WRITE setSpeakerEngineIndex NOTIFY changed)
    Q_PROPERTY(QString speakerEngineCaption READ speakerEngineCaption NOTIFY changed)
    // "<model> · <where it is>", one a model.
    Q_PROPERTY(QList<QString> speakerModels READ speakerModels CONSTANT)
    Q_PROPERTY(QString speakerEngineFootnote READ speakerEngineFootnote NOTIFY changed)
    Q_PROPERTY(QString vocabularyHeading READ vocabularyHeading CONSTANT)
    Q_PROPERTY(QString vocabularyLabel READ vocabularyLabel CONSTANT)
    Q_PROPERTY(QString vocabularyCaption READ vocabularyCaption CONSTANT)

public:
    // `locale` names the languages.
    RecordingSettingsFacade(SettingsDraft& draft, QString locale, QObject* parent = nullptr);

    QString speakerEngineTitle() const;
    QString speakerEngineLabel() const;
    QList<QString> speakerEngines() const;
    int speakerEngineIndex() const;
    void setSpeakerEngineIndex(int index);
    QString speakerEngineCaption() const;
    QList<QString> speakerModels() const;
    QString speakerEngineFootnote() const;

    QStringList engines() const;
    int engineIndex() const;
    void setEngineIndex(int index);
    QString modelKind() const;
    QStringList whisperModels() const;
    int whisperModelIndex() const;
    void setWhisperModelIndex(int index);
    QString modelID() const;
    void setModelID(const QString& model);
    QStringList languages() const;
    int languageIndex() const;
    void setLanguageIndex(int index);
    QString languageHelp() const;
    QString engineCaption() const;
    bool priced() const;
    QString priceText() const;
    void setPriceText(const QString& text);
    QStringList systemAudioEngines() const;
    int systemAudioIndex() const;
    void setSystemAudioIndex(int index);
    QString systemAudioCaption() const;
    bool reduceEcho() const;
    void setReduceEcho(bool on);
    bool showIndicator() const;
    void setShowIndicator(bool on);
    QString indicatorCaption() const;
    QString vocabulary() const;
    void setVocabulary(const QString& text);

    QString engineHeading() const { return QStringLiteral("Transcription engine"); }
    QString providerLabel() const { return QStringLiteral("Provider"); }
    QString modelLabel() const { return QStringLiteral("Model"); }
    QString modelIDLabel() const { return QStringLiteral("Model ID"); }
    QString languageLabel() const { return QStringLiteral("Language"); }
    QString priceLabel() const { return QStringLiteral("USD per audio minute"); }
    QString systemAudioHeading() const { return QStringLiteral("System audio capture"); }
    QString reduceEchoTitle() const { return QStringLiteral("Reduce echo from speakers"); }
    QString echoCaption() const;
    QString vocabularyHeading() const { return QStringLiteral("Personal vocabulary"); }
    QString vocabularyLabel() const { return QStringLiteral("Names and terms, one per line"); }
    QString vocabularyCaption() const;

signals:
    void changed();

private:
    // The language entries that can be chosen (no dividers), for the draft's engine.
    std::vector<TranscriptionLanguagePicker::Entry> languageEntries() const;

    SettingsDraft& draft_;
    std::string locale_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
