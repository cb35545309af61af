// The shared saved-audio player's QML face (App.savedAudio), for its playback bar: what is
// loaded (its meeting, title and whether it is a passage), whether it opens, seeks or plays,
// its error, where it is within its bounds as clock texts, the speed, and the bar's controls.
// The state properties change with changed(), the position ones with moved() (ten times a
// second while playing).
//
// Threads: the main thread. The player must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/playback/SavedAudioPlayback.h"

namespace nolt {

class SavedAudioPlaybackFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.savedAudio.")
    // Empty while nothing is loaded.
    Q_PROPERTY(QString meetingID READ meetingID NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool passage READ passage NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool seeking READ seeking NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // "1.25×" in the person's locale.
    Q_PROPERTY(QString rateText READ rateText NOTIFY changed)
    // The speeds offered, in order, as rateText shows them; the one in use.
    Q_PROPERTY(QStringList rateTexts READ rateTexts CONSTANT)
    Q_PROPERTY(int rateIndex READ rateIndex NOTIFY changed)
    Q_PROPERTY(double position READ position NOTIFY moved)
    Q_PROPERTY(double lowerBound READ lowerBound NOTIFY moved)
    Q_PROPERTY(double upperBound READ upperBound NOTIFY moved)
    // "00:04" and "01:10": the time since the source's start, and its length.
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY moved)
    Q_PROPERTY(QString lengthText READ lengthText NOTIFY moved)
    // "Back 15 seconds" and "Forward 15 seconds": the skip buttons, by the length of a skip.
    Q_PROPERTY(QString backTitle READ backTitle CONSTANT)
    Q_PROPERTY(QString forwardTitle READ forwardTitle CONSTANT)

public:
    SavedAudioPlaybackFacade(SavedAudioPlayback& playback, QObject* parent = nullptr);

    QString meetingID() const;
    QString title() const;
    bool passage() const;
    bool loading() const { return playback_.isLoading.get(); }
    bool seeking() const { return playback_.isSeeking.get(); }
    bool playing() const { return playback_.isPlaying.get(); }
    QString error() const;
    QString rateText() const { return speedText(playback_.rate.get()); }
    QStringList rateTexts() const;
    int rateIndex() const;
    double position() const { return playback_.position.get(); }
    double lowerBound() const { return playback_.lowerBound(); }
    double upperBound() const { return playback_.upperBound(); }
    QString elapsedText() const;
    QString lengthText() const;
    QString backTitle() const;
    QString forwardTitle() const;

    // A speed as the menu shows it: the locale's number with only the decimals it needs, and "×".
    static QString speedText(double value);
    // The clock text of a span: 0 for one that is negative or undefined.
    static QString spanText(double seconds);

    Q_INVOKABLE void toggle() { playback_.togglePause(); }
    Q_INVOKABLE void back() { playback_.skip(false); }
    Q_INVOKABLE void forward() { playback_.skip(true); }
    Q_INVOKABLE void seek(double seconds) { playback_.seek(seconds); }
    // The speed at `index` of rateTexts.
    Q_INVOKABLE void setRateAt(int index);
    Q_INVOKABLE void stop() { playback_.stop(); }

signals:
    void changed();
    void moved();

private:
    SavedAudioPlayback& playback_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
