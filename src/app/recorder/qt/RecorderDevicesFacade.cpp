/*
 * Presents the recorder devices center to QML: getters convert its current values to Qt types, and
 * invokable methods hand requests back to it. Nothing is cached, so each read reflects the center
 * at that moment. All six observed values lead to the same changed() signal, which makes bindings
 * read every property except the constant texts again. Recorders cross into QML as text ids, and
 * forget() turns such an id back into the center's own entry.
 */
#include "app/recorder/qt/RecorderDevicesFacade.h"

#include <QClipboard>
#include <QGuiApplication>

namespace nolt {

RecorderDevicesFacade::RecorderDevicesFacade(RecorderDevicesCenter& center, QObject* parent)
    : QObject(parent), center_(center) {
    // One callback serves all six values, so a single user action that changes several of them may
    // emit changed() more than once.
    const auto tell = [this] { emit changed(); };
    subscriptions_ += center_.devices.observe(tell);
    subscriptions_ += center_.invitation.observe(tell);
    subscriptions_ += center_.confirmation.observe(tell);
    subscriptions_ += center_.incomingName.observe(tell);
    subscriptions_ += center_.status.observe(tell);
    subscriptions_ += center_.error.observe(tell);
}

// C++ requires these designated initialisers in the order of the fields in RecorderDevicesTexts,
// so a new text goes at the same place in both.
RecorderDevicesTexts RecorderDevicesFacade::texts() const {
    return {
        .recorderHeading = QStringLiteral("Recorder"),
        .introduction = QStringLiteral("Record on your phone or watch, then send the audio to this computer for "
                                       "transcription and notes."),
        .enableTitle = QStringLiteral("Receive recordings on the local network"),
        .pairTitle = QStringLiteral("Pair a recorder"),
        .pairingHeading = QStringLiteral("Pair with Nolt Recorder"),
        .qrName = QStringLiteral("Pairing QR code"),
        .pairingHelp =
            QStringLiteral("In Nolt Recorder on your phone, choose Pair a computer and scan this code. Or select this "
                           "computer and enter:"),
        .codeName = QStringLiteral("Pairing code"),
        .expiryHelp =
            QStringLiteral("Expires after two minutes. Compare the four words on both devices before confirming."),
        .copyTitle = QStringLiteral("Copy pairing link"),
        .cancelTitle = QStringLiteral("Cancel"),
        .confirmHeading = QStringLiteral("Confirm the same words on both devices"),
        .acceptTitle = QStringLiteral("Words match — pair"),
        .rejectTitle = QStringLiteral("Reject"),
        .pairedHeading = QStringLiteral("Paired recorders"),
        .noRecorders = QStringLiteral("No recorders paired yet."),
        .unpairTitle = QStringLiteral("Unpair"),
        .importAgainTitle = QStringLiteral("Import received recordings again"),
        .pairedHelp =
            QStringLiteral("Audio is sent only when you choose Send to computer on the phone. Pairing keys stay "
                           "in this computer's keyring and on the phone."),
    };
}

QString RecorderDevicesFacade::code() const {
    const auto& invitation = center_.invitation.get();
    // Without an invitation the code is an empty string; QML tells the two states apart through
    // the pairing property.
    return invitation ? QString::fromStdString(invitation->code) : QString();
}

QString RecorderDevicesFacade::incomingName() const {
    const auto& name = center_.incomingName.get();
    // Only a missing name gets the fallback; a name that is present but empty is passed on empty.
    return name ? QString::fromStdString(*name) : QStringLiteral("Recorder");
}

// The list is built anew on each read and keeps the order of the center's peers. The id must have
// the same text form that forget() compares.
QList<PairedRecorderValue> RecorderDevicesFacade::recorders() const {
    QList<PairedRecorderValue> rows;
    for (const PairedRecorder& peer : center_.devices.get().peers) {
        rows.push_back(PairedRecorderValue{.id = QString::fromStdString(peer.id.text()),
                                           .name = QString::fromStdString(peer.name)});
    }
    return rows;
}

void RecorderDevicesFacade::copyLink() const {
    // The link is asked for at the moment of copying. Without one the method returns before
    // clear(), so what the clipboard held stays there.
    const std::optional<std::string> text = center_.pairingLink();
    if (!text) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(*text));
}

void RecorderDevicesFacade::forget(const QString& id) {
    for (const PairedRecorder& peer : center_.devices.get().peers) {
        // Both sides are compared as text, so the id from QML is never parsed; one that matches no
        // peer does nothing.
        if (QString::fromStdString(peer.id.text()) == id) {
            center_.forget(peer);
            // Leaving at once keeps the loop from stepping on through a list that the call may
            // have changed.
            return;
        }
    }
}

}  // namespace nolt
