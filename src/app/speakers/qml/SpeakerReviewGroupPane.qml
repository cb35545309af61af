// The chosen voice group of the speaker review window: its header with "Listen to sample", the
// name field with "Save name" and "Combine with…", the selection line, the passages with their
// check boxes, match strengths, "Listen" and "Change speaker", and "Move selected to…" for the
// selected ones.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

// Shows nothing until the window gives it its review.
ColumnLayout {
    id: pane
    property SpeakerReviewFacade review
    spacing: 6

    Label {
        visible: !(pane.review?.hasGroup ?? false)
        text: "No passages yet\nTranscribe a recording first, then return here to review speakers."
        color: DetailTheme.secondaryText
    }

    RowLayout {
        visible: (pane.review?.hasGroup ?? false)
        Layout.fillWidth: true
        Label {
            textFormat: Text.PlainText
            text: (pane.review?.groupName ?? "")
            font.weight: Font.DemiBold
            font.pixelSize: 16
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        Button {
            text: "\u25B6 Listen to sample"
            Accessible.name: "Listen to sample"
            enabled: (pane.review?.canListenToSample ?? false)
            onClicked: pane.review.listenToSample()
        }
    }
    RowLayout {
        visible: (pane.review?.hasGroup ?? false) && (pane.review?.hasSpeaker ?? false)
        Layout.fillWidth: true
        TextField {
            placeholderText: "Speaker name"
            Accessible.name: "Name for this voice group"
            text: (pane.review?.newName ?? "")
            onTextEdited: pane.review.newName = text
            onAccepted: if (pane.review.canSaveName) pane.review.saveName()
            Layout.fillWidth: true
        }
        Button {
            text: "Save name"
            enabled: (pane.review?.canSaveName ?? false)
            onClicked: pane.review.saveName()
        }
        Button {
            id: combine
            text: "Combine with\u2026"
            enabled: (pane.review?.canCombine ?? false)
            onClicked: combineMenu.open()
            SpeakerTargetMenu {
                id: combineMenu
                y: combine.height
                ids: (pane.review?.combineIDs ?? [])
                names: (pane.review?.combineNames ?? [])
                onChosen: (speakerID) => pane.review.combineWith(speakerID)
            }
        }
    }
    Button {
        visible: (pane.review?.hasGroup ?? false) && (pane.review?.showsSeparate ?? false)
        text: "Separate combined voices"
        enabled: (pane.review?.canSeparate ?? false)
        onClicked: pane.review.separateVoices()
    }
    Label {
        visible: (pane.review?.hasGroup ?? false) && !(pane.review?.hasSpeaker ?? false)
        text: "Select the passages you recognize as the same person, then choose Assign a name below."
        color: DetailTheme.secondaryText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    RowLayout {
        visible: (pane.review?.hasGroup ?? false)
        Layout.fillWidth: true
        TextField {
            placeholderText: "Search this group"
            Accessible.name: placeholderText
            text: (pane.review?.query ?? "")
            onTextEdited: pane.review.query = text
            Layout.fillWidth: true
        }
        CheckBox {
            text: "Needs review"
            checked: (pane.review?.needsReviewOnly ?? false)
            onCheckedChanged: if (checked !== pane.review.needsReviewOnly) pane.review.needsReviewOnly = checked
        }
    }
    RowLayout {
        visible: (pane.review?.hasGroup ?? false)
        Button {
            text: "Select shown"
            onClicked: pane.review.selectShown()
        }
        Button {
            text: "Clear"
            enabled: (pane.review?.hasSelection ?? false)
            onClicked: pane.review.clearSelection()
        }
        Label {
            textFormat: Text.PlainText
            text: (pane.review?.shownText ?? "")
            color: DetailTheme.secondaryText
        }
    }

    FocusScrollView {
        visible: (pane.review?.hasGroup ?? false)
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        ColumnLayout {
            width: pane.width - 16
            spacing: 6
            Repeater {
                model: (pane.review?.passages ?? [])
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
                                    if (checked !== card.modelData.selected) pane.review.setSelected(card.modelData.passageID, checked)
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: card.modelData.time
                                font.family: "DejaVu Sans Mono"
                                color: DetailTheme.secondaryText
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: card.modelData.strength
                                color: card.modelData.needsReview ? DetailTheme.caution : DetailTheme.secondaryText
                                ToolTip.visible: strengthHover.hovered
                                ToolTip.text: card.modelData.help
                                HoverHandler { id: strengthHover }
                            }
                            Item { Layout.fillWidth: true }
                            SymbolButton {
                                symbol: "play.circle"
                                text: "Listen"
                                // Every card has these buttons: the passage's time tells them apart.
                                Accessible.name: "Listen to passage at " + card.modelData.time
                                enabled: card.modelData.canListen
                                onClicked: pane.review.listen(card.modelData.passageID)
                            }
                            Button {
                                id: change
                                text: "Change speaker"
                                Accessible.name: "Change speaker of passage at " + card.modelData.time
                                enabled: (pane.review?.canEdit ?? false)
                                onClicked: changeMenu.open()
                                SpeakerTargetMenu {
                                    id: changeMenu
                                    y: change.height
                                    ids: (pane.review?.moveIDs ?? [])
                                    names: (pane.review?.moveNames ?? [])
                                    onChosen: (speakerID) => pane.review.assignPassage(card.modelData.passageID, speakerID)
                                    MenuSeparator {}
                                    MenuItem {
                                        text: "Someone new\u2026"
                                        onTriggered: pane.review.offerNameForPassage(card.modelData.passageID)
                                    }
                                    MenuItem {
                                        visible: card.modelData.yourChoice
                                        height: visible ? implicitHeight : 0
                                        text: "Use suggested speaker"
                                        onTriggered: pane.review.useSuggestedSpeaker(card.modelData.passageID)
                                    }
                                }
                            }
                        }
                        Label {
                            text: card.modelData.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        Label {
                            textFormat: Text.PlainText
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
                visible: (pane.review?.passages ?? []).length === 0
                text: "No passages match this filter."
                color: DetailTheme.secondaryText
            }
        }
    }

    RowLayout {
        visible: (pane.review?.hasGroup ?? false)
        Button {
            id: move
            text: "Move selected to\u2026"
            enabled: (pane.review?.canMove ?? false)
            onClicked: moveMenu.open()
            SpeakerTargetMenu {
                id: moveMenu
                y: -implicitHeight
                ids: (pane.review?.moveIDs ?? [])
                names: (pane.review?.moveNames ?? [])
                onChosen: (speakerID) => pane.review.moveSelectedTo(speakerID)
            }
        }
        Button {
            text: "Assign a name\u2026"
            enabled: (pane.review?.canMove ?? false)
            onClicked: pane.review.offerNameForSelected()
        }
        Button {
            text: "Use suggested speakers"
            enabled: (pane.review?.canMove ?? false)
            onClicked: pane.review.useSuggestedSpeakers()
        }
    }
}
