// "Follow-up draft": a plain-text recap of the selected meeting's confirmed decisions and open
// actions, edited here and copied as typed. Nothing is sent.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet
    objectName: "followUpDraftSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: sheet.fittedWidth(600)
    height: sheet.fittedHeight(465)
    padding: 20
    title: "Follow-up draft"
    // The sheet names itself in its own heading; the title is what a screen reader reads.
    header: Item { implicitHeight: 0 }
    visible: App.followUpDraft.shown
    closePolicy: Popup.CloseOnEscape
    onRejected: App.followUpDraft.done()

    ColumnLayout {
        objectName: "followUpDraft"
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label { text: "Follow-up draft"; font.bold: true; font.pixelSize: 18; Accessible.role: Accessible.Heading }
            Item { Layout.fillWidth: true }
            Button { text: "Done"; onClicked: App.followUpDraft.done() }
        }
        Label {
            text: "Only decisions and actions you confirmed against saved audio are included. Edit names, dates and wording before sending."
            opacity: 0.6
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            visible: App.followUpDraft.draft === ""
            SymbolImage { symbol: "checkmark.circle" }
            Label { text: "Confirm a decision or action in Review decisions & actions first." }
        }
        FocusScrollView {
            objectName: "followUpDraftText"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 200
            FocusTextArea {
                Accessible.name: "Draft"
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: App.followUpDraft.draft
                onTextChanged: if (text !== App.followUpDraft.draft) App.followUpDraft.draft = text
                background: Rectangle { radius: 7; border.width: 1; border.color: palette.mid; color: palette.base }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                text: App.followUpDraft.copied ? "Copied" : "Copy draft"
                highlighted: true
                enabled: App.followUpDraft.canCopy
                onClicked: App.followUpDraft.copy()
            }
        }
    }
}
