// The term note sheet over the main window, open while the window asks for it: the phrase
// recognition may hear, its correct spelling, the meeting second it applies after, the refusal
// message, "Cancel" and "Save term note". Texts come from App.termNote; Escape cancels and
// Return saves, as the buttons do.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    readonly property MeetingTermNoteFacade termNote: App.termNote

    objectName: "termNoteSheet"
    visible: sheet.termNote.open
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 20
    contentWidth: 440
    onOpened: heardAs.forceActiveFocus()

    ColumnLayout {
        objectName: "termNote"
        spacing: 12
        width: parent.width

        Keys.onEscapePressed: sheet.termNote.cancel()

        Label {
            textFormat: Text.PlainText
            text: sheet.termNote.title
            font.pixelSize: 17
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        Caption { text: sheet.termNote.explanation }
        TextField {
            id: heardAs
            objectName: "termHeardAs"
            text: sheet.termNote.heardAs
            placeholderText: sheet.termNote.heardAsPlaceholder
            Accessible.name: placeholderText
            onTextEdited: sheet.termNote.heardAs = text
            onAccepted: sheet.termNote.save()
            Layout.fillWidth: true
        }
        TextField {
            objectName: "termCanonical"
            text: sheet.termNote.canonical
            placeholderText: sheet.termNote.canonicalPlaceholder
            Accessible.name: placeholderText
            onTextEdited: sheet.termNote.canonical = text
            onAccepted: sheet.termNote.save()
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 8
            Caption { text: sheet.termNote.secondsLabel; inRow: true }
            TextField {
                objectName: "termSeconds"
                text: sheet.termNote.seconds
                placeholderText: sheet.termNote.secondsName
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: sheet.termNote.secondsName
                onTextEdited: sheet.termNote.seconds = text
                onAccepted: sheet.termNote.save()
                font.pixelSize: 11
                Layout.preferredWidth: 90
            }
        }
        Caption { text: sheet.termNote.timeHint }
        Caption {
            objectName: "termNoteError"
            visible: text !== ""
            text: sheet.termNote.error
            color: "#d2691e"
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                objectName: "termNoteCancel"
                text: "Cancel"
                onClicked: sheet.termNote.cancel()
            }
            Button {
                objectName: "termNoteSave"
                text: "Save term note"
                highlighted: true
                onClicked: sheet.termNote.save()
            }
        }
    }

    // A caption line: secondary; one inside a row takes only its own width.
    component Caption: Label {
        property bool inRow: false
        font.pixelSize: 11
        color: palette.placeholderText
        wrapMode: inRow ? Text.NoWrap : Text.Wrap
        Layout.fillWidth: !inRow
    }
}
