// The QML singleton "DetailTestControl" of the module NoltTest: puts meetings in the states the
// meeting detail pane shows (a draft, a recording whose audio does not arrive, one being
// processed, a ready one with passages and notes, a failed one, one with materials, one handed
// off by a recorder) into the test app's store, and reads what the pane's operations did.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nolt::test {

class DetailTestControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static DetailTestControl* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // A new meeting in `state`: "draft", "recording", "processing", "ready", "failed",
    // "materials", "manyMaterials" (eight materials whose files are missing), "twoTracks" (a ready
    // call with both sides and forty passages), "handedOff" (a phone's recording with a consent
    // record, an AI call and a language of its own, shown with a local speech engine), "written"
    // (both tracks, notes written by a local Ollama model with its tokens and cost); its
    // identifier. Work left running from an earlier call is ended first.
    Q_INVOKABLE QString meeting(const QString& state);
    // Confirms each statement of a "ready" meeting's notes against the passage that says it and
    // pins its second passage.
    Q_INVOKABLE void confirmNotes(const QString& meetingID);
    // The identifier of the passage at `index` of the meeting's transcript.
    Q_INVOKABLE QString passageID(const QString& meetingID, int index) const;
    Q_INVOKABLE QString roughNotes(const QString& meetingID) const;
    // What the pane's operations did: "copied" (texts put on the clipboard), "opened" (links
    // and files the desktop opened), "alerts" (alerts the app raised), "storage" (the Storage
    // tab opened, once countPlaces() was called); "issues": the problems marked on passages that
    // the library's meetings keep.
    Q_INVOKABLE int count(const QString& what) const;
    // The window's state asked for a sheet: "repair", "importer", "delete", "questions".
    Q_INVOKABLE bool asked(const QString& sheet) const;
    // The material's caption, or "(none)".
    Q_INVOKABLE QString caption(const QString& meetingID) const;
    // With `on`, wires the app's way to the places alerts name to one that counts them
    // (count("storage"): the Storage tab), as the Settings window does; else unwires it.
    Q_INVOKABLE void countPlaces(bool on);
    // Ends a recording or processing left by meeting().
    Q_INVOKABLE void endWork();
    // Has the library's volume report `bytes` free from the next measurement on; a negative
    // number: its real free space again.
    Q_INVOKABLE void reportFreeSpace(double bytes);
    // Puts the import processing queue in this state: `current` (empty: none) being processed,
    // `pending` waiting in this order. endWork() empties it.
    Q_INVOKABLE void queue(const QString& current, const QStringList& pending);
};

}  // namespace nolt::test
