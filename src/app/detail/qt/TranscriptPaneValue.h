// The detail pane's transcript column as its views read it: its header and switch, where the
// call played, the language menu, the notes about the audio, the statement being linked, the
// saved recordings' texts and the passage list's find field and filter.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "LanguageEntry.h"

namespace nolt {

// Holds everything as plain members, so a view reads a snapshot. A gadget has no change signals:
// setting one field on a copy tells no binding anything, and whoever exposes the value has to
// replace it whole and notify for that. A default-made value has its switches off, its counts at 0
// and its texts and lists empty.
struct TranscriptPaneValue {
    // The macro leaves the access private, which is why `public:` has to stand before the members
    // below. It also lets moc see the Q_PROPERTY lines, whose names are what QML binds to;
    // renaming one breaks the views at run time, not at compile time.
    Q_GADGET
    QML_VALUE_TYPE(transcriptPaneValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString captureModeTitle MEMBER captureModeTitle)
    Q_PROPERTY(QStringList captureModes MEMBER captureModes)
    Q_PROPERTY(QString rememberChoiceTitle MEMBER rememberChoiceTitle)
    Q_PROPERTY(QString recordingsTitle MEMBER recordingsTitle)
    Q_PROPERTY(QString partUnavailable MEMBER partUnavailable)
    Q_PROPERTY(QString quietExpectedText MEMBER quietExpectedText)
    Q_PROPERTY(QString noSpeechFound MEMBER noSpeechFound)
    Q_PROPERTY(QString retryTitle MEMBER retryTitle)
    Q_PROPERTY(bool hasToggle MEMBER hasToggle)
    Q_PROPERTY(QString toggleTitle MEMBER toggleTitle)
    Q_PROPERTY(QString toggleHelp MEMBER toggleHelp)
    Q_PROPERTY(bool otherDevice MEMBER otherDevice)
    Q_PROPERTY(bool showsRememberChoice MEMBER showsRememberChoice)
    Q_PROPERTY(bool rememberChoice MEMBER rememberChoice)
    Q_PROPERTY(QString otherDeviceNote MEMBER otherDeviceNote)
    Q_PROPERTY(bool showsLanguage MEMBER showsLanguage)
    Q_PROPERTY(QString lastTranscribed MEMBER lastTranscribed)
    Q_PROPERTY(QString languageHelp MEMBER languageHelp)
    Q_PROPERTY(QList<nolt::LanguageEntry> languages MEMBER languages)
    Q_PROPERTY(int languageIndex MEMBER languageIndex)
    Q_PROPERTY(QString importNote MEMBER importNote)
    Q_PROPERTY(bool hasClaimBanner MEMBER hasClaimBanner)
    Q_PROPERTY(QString claimTitle MEMBER claimTitle)
    Q_PROPERTY(QString claimText MEMBER claimText)
    Q_PROPERTY(QString silenceGuidance MEMBER silenceGuidance)
    Q_PROPERTY(QString silenceSymbol MEMBER silenceSymbol)
    Q_PROPERTY(bool silenceExpected MEMBER silenceExpected)
    Q_PROPERTY(bool showsSpeakers MEMBER showsSpeakers)
    Q_PROPERTY(bool showsPassages MEMBER showsPassages)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(QString retryHelp MEMBER retryHelp)
    Q_PROPERTY(QString playHelp MEMBER playHelp)
    Q_PROPERTY(bool hasFilter MEMBER hasFilter)
    Q_PROPERTY(QString filter MEMBER filter)
    Q_PROPERTY(QString findPlaceholder MEMBER findPlaceholder)
    Q_PROPERTY(QString pinHelp MEMBER pinHelp)
    Q_PROPERTY(int passageCount MEMBER passageCount)
    Q_PROPERTY(QString noResults MEMBER noResults)
    Q_PROPERTY(QString noResultsHint MEMBER noResultsHint)
public:
    // A new field needs both a member here and a Q_PROPERTY line above. Without the property it
    // would still count in the comparison, yet QML could not read it.
    QString title;
    QString captureModeTitle;
    QStringList captureModes;
    QString rememberChoiceTitle;
    QString recordingsTitle;
    QString partUnavailable;
    QString quietExpectedText;
    QString noSpeechFound;
    QString retryTitle;
    bool hasToggle = false;
    QString toggleTitle;
    QString toggleHelp;
    bool otherDevice = false;
    bool showsRememberChoice = false;
    bool rememberChoice = false;
    QString otherDeviceNote;
    bool showsLanguage = false;
    QString lastTranscribed;
    QString languageHelp;
    QList<LanguageEntry> languages;
    // Starts at 0 even while `languages` is empty, when it names no entry, so whoever fills the
    // list has to set both together.
    int languageIndex = 0;
    QString importNote;
    bool hasClaimBanner = false;
    QString claimTitle;
    QString claimText;
    QString silenceGuidance;
    QString silenceSymbol;
    bool silenceExpected = false;
    bool showsSpeakers = false;
    bool showsPassages = false;
    QString placeholder;
    QString retryHelp;
    QString playHelp;
    bool hasFilter = false;
    QString filter;
    QString findPlaceholder;
    QString pinHelp;
    // A number of its own, not derived from a list in this value, so nothing here keeps it in step
    // with the passages shown.
    int passageCount = 0;
    QString noResults;
    QString noResultsHint;

    // Compares each member, the lists element by element, so a field added later joins by itself
    // but its type needs an == too. A null and an empty QString count as equal.
    bool operator==(const TranscriptPaneValue&) const = default;
};

}  // namespace nolt
