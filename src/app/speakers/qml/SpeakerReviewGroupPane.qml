// The chosen voice group of the speaker review window: its header with "Listen to sample", the
// name field with "Save name" and "Combine with…", the selection line, the passages with their
// check boxes and match strengths, and "Move selected to…" for the selected ones.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: pane
    readonly property SpeakerReviewFacade review: App.speakerReview
    spacing: 6

    Label {
        visible: !pane.review.hasGroup
        text: "No passages yet\nTranscribe a recording first, then return here to review speakers."
        color: DetailTheme.secondaryText
    }

    RowLayout {
        visible: pane.review.hasGroup
        Layout.fillWidth: true
        Label {
            text: pane.review.groupName
            font.weight: Font.DemiBold
            font.pixelSize: 16
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        Button {
            text: "\u25B6 Listen to sample"
            Accessible.name: "Listen to sample"
            enabled: pane.review.canListenToSample
            onClicked: pane.review.listenToSample()
        }
    }
    RowLayout {
        visible: pane.review.hasGroup && pane.review.hasSpeaker
        Layout.fillWidth: true
        TextField {
            placeholderText: "Speaker name"
            Accessible.name: "Name for this voice group"
            text: pane.review.newName
            onTextEdited: pane.review.newName = text
            onAccepted: if (pane.review.canSaveName) pane.review.saveName()
            Layout.fillWidth: true
        }
        Button {
            text: "Save name"
            enabled: pane.review.canSaveName
            onClicked: pane.review.saveName()
        }
        Button {
            id: combine
            text: "Combine with\u2026"
            enabled: pane.review.canCombine
            onClicked: combineMenu.open()
            SpeakerTargetMenu {
                id: combineMenu
                y: combine.height
                ids: pane.review.combineIDs
                names: pane.review.combineNames
                onChosen: (speakerID) => App.speakerReview.combineWith(speakerID)
            }
        }
    }
    Button {
        visible: pane.review.hasGroup && pane.review.showsSeparate
        text: "Separate combined voices"
        enabled: pane.review.canSeparate
        onClicked: pane.review.separateVoices()
    }
    Label {
        visible: pane.review.hasGroup && !pane.review.hasSpeaker
        text: "Select the passages you recognize as the same person, then choose Assign a name below."
        color: DetailTheme.secondaryText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    RowLayout {
        visible: pane.review.hasGroup
        Layout.fillWidth: true
        TextField {
            placeholderText: "Search this group"
            Accessible.name: placeholderText
            text: pane.review.query
            onTextEdited: pane.review.query = text
            Layout.fillWidth: true
        }
        CheckBox {
            text: "Needs review"
            checked: pane.review.needsReviewOnly
            onCheckedChanged: if (checked !== pane.review.needsReviewOnly) pane.review.needsReviewOnly = checked
        }
    }
    RowLayout {
        visible: pane.review.hasGroup
        Button {
            text: "Select shown"
            onClicked: pane.review.selectShown()
        }
        Button {
            text: "Clear"
            onClicked: pane.review.clearSelection()
        }
        Label {
            text: pane.review.shownText
            color: DetailTheme.secondaryText
        }
    }

    ScrollView {
        visible: pane.review.hasGroup
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        ColumnLayout {
            width: pane.width - 16
            spacing: 6
            Repeater {
                model: pane.review.passages
                delegate: Rectangle {
                    id: card
                    required property reviewPassageValue modelData
                    Layout.fillWidth: true
                    implicitHeight: lines.implicitHeight + 12
                    radius: 8
                    color: Qt.rgba(0.85, 0.85, 0.87, 0.3)
                    ColumnLayout {
                        id: lines
                        anchors.fill: parent
                        anchors.margins: 6
                        spacing: 2
                        RowLayout {
                            CheckBox {
                                checked: card.modelData.selected
                                Accessible.name: card.modelData.selectLabel
                                // Also when a screen reader toggles it.
                                onCheckedChanged: {
                                    if (checked !== card.modelData.selected) App.speakerReview.setSelected(card.modelData.passageID, checked)
                                }
                            }
                            Label {
                                text: card.modelData.time
                                font.family: "DejaVu Sans Mono"
                                color: DetailTheme.secondaryText
                            }
                            Label {
                                text: card.modelData.strength
                                color: card.modelData.needsReview ? DetailTheme.caution : DetailTheme.secondaryText
                                ToolTip.visible: strengthHover.hovered
                                ToolTip.text: card.modelData.help
                                HoverHandler { id: strengthHover }
                            }
                        }
                        Label {
                            text: card.modelData.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        Label {
                            visible: card.modelData.explanation !== ""
                            text: card.modelData.explanation
                            font.pixelSize: DetailTheme.captionSize
                            color: DetailTheme.secondaryText
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        Label {
                            visible: !card.modelData.canListen
                            text: "Saved audio unavailable"
                            font.pixelSize: DetailTheme.captionSize
                            color: DetailTheme.secondaryText
                        }
                    }
                }
            }
            Label {
                visible: pane.review.passages.length === 0
                text: "No passages match this filter."
                color: DetailTheme.secondaryText
            }
        }
    }

    RowLayout {
        visible: pane.review.hasGroup
        Button {
            id: move
            text: "Move selected to\u2026"
            enabled: pane.review.canMove
            onClicked: moveMenu.open()
            SpeakerTargetMenu {
                id: moveMenu
                y: -implicitHeight
                ids: pane.review.moveIDs
                names: pane.review.moveNames
                onChosen: (speakerID) => App.speakerReview.moveSelectedTo(speakerID)
            }
        }
        Button {
            text: "Assign a name\u2026"
            enabled: pane.review.canMove
            onClicked: {
                passageName.text = ""
                namePrompt.open()
            }
        }
        Button {
            text: "Use suggested speakers"
            enabled: pane.review.canMove
            onClicked: pane.review.useSuggestedSpeakers()
        }
    }

    Dialog {
        id: namePrompt
        title: "Name the selected passages"
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 400
        ColumnLayout {
            width: parent.width
            Label {
                text: "Only the selected passages move. Use a different name to separate a misidentified passage."
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            TextField {
                id: passageName
                placeholderText: "Speaker name"
                Accessible.name: placeholderText
                Layout.fillWidth: true
                onAccepted: if (text.trim() !== "") namePrompt.accept()
            }
        }
        footer: DialogButtonBox {
            standardButtons: Dialog.Cancel
            Button {
                text: "Assign name"
                enabled: passageName.text.trim() !== ""
                onClicked: namePrompt.accept()
            }
            onRejected: namePrompt.reject()
        }
        onAccepted: pane.review.assignSelectedToName(passageName.text)
    }
}
