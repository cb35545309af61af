// "Add a task folder copy" / "Check the task folder copy": what the task will hold, and the one
// attempt that adds it to the chosen task folder or checks the copy made before.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet
    objectName: "followUpReminderSheet"
    readonly property var reminder: App.reviewedFollowUps.reminder
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: sheet.fittedWidth(560)
    padding: 22
    title: reminder.title
    // The sheet names itself in its own heading; the title is what a screen reader reads.
    header: Item { implicitHeight: 0 }
    visible: reminder.shown
    closePolicy: reminder.busy ? Popup.NoAutoClose : Popup.CloseOnEscape
    onRejected: reminder.close()

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        Label { textFormat: Text.PlainText; text: sheet.reminder.title; font.bold: true; font.pixelSize: 20; Accessible.role: Accessible.Heading }
        Label { text: sheet.reminder.statement; textFormat: Text.PlainText; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
        GridLayout {
            columns: 2
            columnSpacing: 12
            Label { visible: sheet.reminder.owner !== ""; text: "Owner"; opacity: 0.7 }
            Label { visible: sheet.reminder.owner !== ""; text: sheet.reminder.owner; textFormat: Text.PlainText }
            Label { visible: sheet.reminder.waitingOn !== ""; text: "Waiting on"; opacity: 0.7 }
            Label { visible: sheet.reminder.waitingOn !== ""; text: sheet.reminder.waitingOn; textFormat: Text.PlainText; wrapMode: Text.Wrap }
            Label { visible: sheet.reminder.due !== ""; text: "Due"; opacity: 0.7 }
            Label { textFormat: Text.PlainText; visible: sheet.reminder.due !== ""; text: sheet.reminder.due }
            Label { text: "Status"; opacity: 0.7 }
            Label { textFormat: Text.PlainText; text: sheet.reminder.status }
        }
        Label { text: sheet.reminder.source; textFormat: Text.PlainText; opacity: 0.6; font.pixelSize: 11; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label { textFormat: Text.PlainText; text: sheet.reminder.destination; opacity: 0.7; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label { textFormat: Text.PlainText; text: sheet.reminder.separate; opacity: 0.6; font.pixelSize: 11; wrapMode: Text.Wrap; Layout.fillWidth: true }
        RowLayout {
            visible: sheet.reminder.result !== ""
            Layout.fillWidth: true
            SymbolImage { symbol: "checkmark.circle.fill"; color: "#1e7d32" }
            Label { textFormat: Text.PlainText; text: sheet.reminder.result; color: "#1e7d32"; wrapMode: Text.Wrap; Layout.fillWidth: true }
        }
        Label {
            textFormat: Text.PlainText
            visible: sheet.reminder.error !== ""
            text: sheet.reminder.error
            color: "#b3261e"
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                text: sheet.reminder.done ? "Done" : "Cancel"
                enabled: !sheet.reminder.busy
                onClicked: sheet.reminder.close()
            }
            Item { Layout.fillWidth: true }
            Button {
                visible: !sheet.reminder.done
                text: sheet.reminder.actionLabel
                enabled: !sheet.reminder.busy
                highlighted: true
                onClicked: sheet.reminder.add()
            }
        }
    }
}
