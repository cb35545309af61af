// The recording panel's consent strip while this meeting records: the disclosure reminder while
// it is due, "Copy disclosure" ("Copied" for 2 s, on both buttons), "Mark consent moment"
// ("Marked" for 2 s), and "Someone objects" with its two confirmed answers: stop and delete
// the other side's audio, or stop and discard everything this run recorded.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: strip
    objectName: "consentStrip"
    readonly property MeetingDetailFacade detail: App.meetingDetail
    readonly property consentValue consent: detail.header.consent
    property bool copied: false
    property bool marked: false

    visible: consent.strip
    spacing: 6

    function copyDisclosure() {
        strip.detail.consentAction("copyDisclosure")
        strip.copied = true
        copiedReset.restart()
    }

    Timer { id: copiedReset; interval: 2000; onTriggered: strip.copied = false }
    Timer { id: markedReset; interval: 2000; onTriggered: strip.marked = false }

    Rectangle {
        visible: strip.consent.reminder
        Layout.fillWidth: true
        implicitHeight: reminderRow.implicitHeight + 16
        radius: 8
        color: Qt.rgba(0.5, 0.5, 0.5, 0.12)
        Accessible.role: Accessible.Grouping
        Accessible.name: "Disclosure reminder"
        RowLayout {
            id: reminderRow
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8
            SymbolImage { symbol: "text.bubble"; color: DetailTheme.secondaryText }
            Label {
                text: "Let people know you're recording: paste a disclosure into the call chat."
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
                Layout.minimumWidth: 120
            }
            Button {
                text: strip.copied ? "Copied" : "Copy disclosure"
                Accessible.name: text
                onClicked: strip.copyDisclosure()
            }
            Button {
                text: "I've shared it"
                onClicked: strip.detail.consentAction("sharedIt")
            }
            Button {
                text: "Not now"
                flat: true
                onClicked: strip.detail.consentAction("notNow")
            }
        }
    }

    RowLayout {
        spacing: 10
        Layout.fillWidth: true
        SymbolButton {
            objectName: "stripCopyDisclosure"
            flat: true
            symbol: "doc.on.doc"
            text: strip.copied ? "Copied" : "Copy disclosure"
            onClicked: strip.copyDisclosure()
        }
        SymbolButton {
            flat: true
            symbol: "flag"
            text: strip.marked ? "Marked" : "Mark consent moment"
            ToolTip.visible: hovered
            ToolTip.text: "Drops a \u201cConsent requested here\u201d marker so you can replay this moment later."
            onClicked: {
                strip.detail.consentAction("markMoment")
                strip.marked = true
                markedReset.restart()
            }
        }
        SymbolButton {
            id: objects
            objectName: "someoneObjects"
            flat: true
            symbol: "hand.raised"
            text: "Someone objects \u25BE"
            Accessible.name: "Someone objects"
            Accessible.role: Accessible.ButtonMenu
            onClicked: objectionMenu.popup(objects, 0, objects.height)
            Menu {
                id: objectionMenu
                MenuItem {
                    text: "Stop and delete their audio\u2026"
                    onTriggered: removalDialog.open()
                }
                MenuItem {
                    text: "Stop and discard everything recorded\u2026"
                    palette.windowText: DetailTheme.problem
                    onTriggered: discardDialog.open()
                }
            }
        }
        Item { Layout.fillWidth: true }
    }

    ConsentStopDialog {
        id: removalDialog
        objectName: "consentStopRemovalDialog"
        title: "Stop and delete the other participants' audio?"
        message: "Recording stops. Nolt deletes the call (system) audio from this computer and removes what was transcribed from it. Your microphone track, your notes and attachments stay. Statements confirmed against their audio become unverified. This can't be undone."
        confirmTitle: "Stop and delete their audio"
        onConfirmed: strip.detail.consentAction("stopRemovingOthers")
    }
    ConsentStopDialog {
        id: discardDialog
        objectName: "consentStopDiscardDialog"
        title: "Stop and discard this recording?"
        message: "Recording stops and every file it captured, from both your microphone and the call, is deleted from this computer. Nothing is transcribed. Earlier recordings and your notes stay."
        confirmTitle: "Stop and delete everything"
        onConfirmed: strip.detail.consentAction("stopDiscarding")
    }
}
