// The statement under review: its kind and outcome, its text (a field while it is reworded),
// the quote and hedge hints, the playback bar, the passage to play, and the controls in their
// three forms (main, keep or remove, reword).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: item

    readonly property ClaimReviewFacade review: App.claimReview
    signal editFinished()

    spacing: 16

    RowLayout {
        spacing: 8
        Label {
            textFormat: Text.PlainText
            text: item.review.kindLabel
            color: AISetupPalette.plum
            font.weight: Font.DemiBold
        }
        Caption { visible: item.review.edited; text: "Edited" }
        Caption { visible: text !== ""; text: item.review.outcomeLabel }
    }

    Label {
        visible: !item.review.editing
        text: item.review.statement
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: "serif"
        font.pixelSize: 18
        Layout.fillWidth: true
    }
    ColumnLayout {
        visible: item.review.editing
        spacing: 4
        Layout.fillWidth: true
        FocusTextArea {
            id: editField
            objectName: "claimReviewEditField"
            text: item.review.editText
            placeholderText: "Statement"
            Accessible.name: placeholderText
            wrapMode: TextEdit.Wrap
            font.family: "serif"
            font.pixelSize: 18
            onTextChanged: if (text !== item.review.editText) item.review.editText = text
            Keys.onReturnPressed: (event) => { if (item.review.canSaveEdit) { item.review.saveEdit(); item.editFinished() } }
            Keys.onEscapePressed: { item.review.cancelEdit(); item.editFinished() }
            Layout.fillWidth: true
            Layout.minimumHeight: 56
        }
        Caption { text: item.review.editHint }
        onVisibleChanged: if (visible) editField.forceActiveFocus()
    }

    Hint { visible: item.review.quoteHint !== ""; text: item.review.quoteHint }

    SavedAudioPlaybackView { meetingID: item.review.meetingID; Layout.fillWidth: true }

    Label {
        textFormat: Text.PlainText
        visible: !item.review.hasPassage
        text: item.review.noPassageText
        color: palette.placeholderText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Rectangle {
        visible: item.review.hasPassage
        color: AISetupPalette.plumSoft
        radius: 10
        implicitHeight: passageRow.implicitHeight + 24
        Layout.fillWidth: true

        RowLayout {
            id: passageRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12
            Button {
                objectName: "claimReviewPlay"
                text: item.review.passagePlaying ? "❚❚" : "▶"
                Accessible.name: item.review.passagePlaying ? "Pause passage" : "Play passage"
                highlighted: true
                onClicked: item.review.playPassage()
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                RowLayout {
                    spacing: 10
                    Caption { text: item.review.passageHeading; inRow: true }
                    Button {
                        visible: item.review.canTryAnother
                        text: "Try another match"
                        flat: true
                        font.pixelSize: 11
                        onClicked: item.review.tryAnotherMatch()
                    }
                }
                Label {
                    text: item.review.passageText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: "serif"
                    color: palette.placeholderText
                    Layout.fillWidth: true
                }
            }
        }
    }
    Hint { visible: item.review.hedgeHint !== ""; text: item.review.hedgeHint }

    // Reword
    RowLayout {
        visible: item.review.editing
        spacing: 10
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        Button { text: "Cancel"; onClicked: { item.review.cancelEdit(); item.editFinished() } }
        Button {
            text: "Save edit"
            highlighted: true
            enabled: item.review.canSaveEdit
            onClicked: { item.review.saveEdit(); item.editFinished() }
        }
    }
    // Keep or remove
    RowLayout {
        visible: !item.review.editing && item.review.choosingUnsupported
        spacing: 10
        Layout.fillWidth: true
        Label { text: "Not supported by the recording:" }
        Item { Layout.fillWidth: true }
        Button { text: "Cancel"; onClicked: item.review.chooseNotSupported(false) }
        Helped {
            text: "Keep, marked"
            help: "Keep the line in the note, marked as not supported (K)"
            onClicked: item.review.markNotSupported(false)
        }
        Helped {
            text: "Remove from note"
            help: "Delete this statement from the note (R)"
            palette.buttonText: AISetupPalette.caution
            onClicked: item.review.markNotSupported(true)
        }
    }
    // Main
    RowLayout {
        visible: !item.review.editing && !item.review.choosingUnsupported
        spacing: 10
        Layout.fillWidth: true
        CheckBox {
            text: "Auto-play"
            checked: item.review.autoPlay
            AccessibleClick {}
            font.pixelSize: 11
            onToggled: item.review.autoPlay = checked
            ToolTip.visible: hovered
            ToolTip.text: "Play each suggested passage as soon as its statement appears"
        }
        Item { Layout.fillWidth: true }
        Helped {
            visible: item.review.canGoBack
            text: "‹"
            Accessible.name: "Back"
            help: "Previous statement (←)"
            onClicked: item.review.goBack()
        }
        Helped {
            text: "Not supported"
            help: "The recording does not support this (N)"
            onClicked: item.review.chooseNotSupported(true)
        }
        Helped { text: "Edit"; help: "Reword the statement (E)"; onClicked: item.review.startEdit() }
        Helped { text: "Skip"; help: "Leave it unverified for now (→)"; onClicked: item.review.skip() }
        Helped {
            objectName: "claimReviewConfirm"
            text: item.review.confirmTitle
            help: item.review.confirmHelp
            highlighted: true
            enabled: item.review.canConfirm
            onClicked: item.review.confirm()
        }
    }
    Caption {
        visible: !item.review.editing && !item.review.choosingUnsupported
        text: item.review.keyHint
        color: Qt.rgba(palette.placeholderText.r, palette.placeholderText.g, palette.placeholderText.b, 0.7)
        Accessible.ignored: true
    }

    // A caption line: secondary; one inside a row takes only its own width.
    component Caption: Label {
        property bool inRow: false
        font.pixelSize: 11
        color: palette.placeholderText
        wrapMode: inRow ? Text.NoWrap : Text.Wrap
        Layout.fillWidth: !inRow
    }
    // A hint under the statement, in the caution colour.
    component Hint: Label {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AISetupPalette.caution
        Layout.fillWidth: true
    }
    // A button with its help text as a tooltip, also while it is disabled.
    component Helped: Button {
        property string help
        ToolTip.visible: hovered
        ToolTip.text: help
        ToolTip.delay: 600
        Accessible.description: help
    }
}
