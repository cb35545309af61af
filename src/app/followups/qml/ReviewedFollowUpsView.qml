// The "Reviewed follow-ups" window: confirmed actions across all meetings, pending or completed,
// searched; each card ticks the action off or reopens it, plans it, copies it to the task
// folder, plays its passage or opens its meeting. "Done" or Escape closes it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet
    objectName: "reviewedFollowUpsSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: sheet.fittedWidth(720)
    height: sheet.fittedHeight(500)
    padding: 20
    title: "Reviewed follow-ups"
    // The sheet names itself in its own heading; the title is what a screen reader reads.
    header: Item { implicitHeight: 0 }
    visible: App.reviewedFollowUps.shown
    closePolicy: Popup.CloseOnEscape
    onRejected: App.reviewedFollowUps.done()

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label { text: "Reviewed follow-ups"; font.bold: true; font.pixelSize: 20; Accessible.role: Accessible.Heading }
            Item { Layout.fillWidth: true }
            Button { text: "Done"; onClicked: App.reviewedFollowUps.done() }
        }
        Label {
            text: "Actions you confirmed against saved audio, across all meetings. Check off completed work or reopen it later."
            wrapMode: Text.Wrap
            opacity: 0.7
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                Layout.fillWidth: true
                placeholderText: "Search actions, meetings, owners, or waiting-on details"
                Accessible.name: "Search reviewed follow-ups"
                text: App.reviewedFollowUps.query
                onTextEdited: App.reviewedFollowUps.query = text
            }
            TabBar {
                id: status
                Layout.preferredWidth: 200
                Accessible.name: "Status"
                currentIndex: App.reviewedFollowUps.completed ? 1 : 0
                TabButton { text: "Pending"; onClicked: App.reviewedFollowUps.completed = false }
                TabButton { text: "Completed"; onClicked: App.reviewedFollowUps.completed = true }
            }
        }
        ColumnLayout {
            visible: App.reviewedFollowUps.rows.length === 0
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            RowLayout {
                SymbolImage { symbol: "checklist" }
                Label { textFormat: Text.PlainText; text: App.reviewedFollowUps.emptyTitle; font.bold: true }
            }
            Label {
                textFormat: Text.PlainText
                text: App.reviewedFollowUps.emptyHint
                wrapMode: Text.Wrap
                opacity: 0.65
                Layout.fillWidth: true
            }
        }
        FocusScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            ListView {
                id: list
                spacing: 10
                model: App.reviewedFollowUps.rows
                delegate: Pane {
                    id: card
                    required property followUpRowValue modelData
                    required property int index
                    width: ListView.view.width - 16
                    padding: 12
                    background: Rectangle { radius: 9; color: palette.mid; opacity: 0.25 }
                    ColumnLayout {
                        width: parent.width
                        spacing: 8
                        CheckBox {
                            id: check
                            text: card.modelData.text
                            checked: card.modelData.completed
                            Accessible.description: card.modelData.hint
                            Layout.fillWidth: true
                            contentItem: Label {
                                textFormat: Text.PlainText
                                text: check.text
                                wrapMode: Text.Wrap
                                leftPadding: check.indicator.width + check.spacing
                                verticalAlignment: Text.AlignVCenter
                            }
                            // Checked changes rather than toggled, which the accessibility toggle
                            // action does not send; the stored state shows again when refused.
                            onCheckedChanged: {
                                if (checked === card.modelData.completed) return
                                const completing = checked
                                checked = Qt.binding(() => card.modelData.completed)
                                App.reviewedFollowUps.setItemCompleted(card.index, completing)
                            }
                        }
                        Label {
                            text: card.modelData.source
                            textFormat: Text.PlainText
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            wrapMode: Text.Wrap
                            opacity: 0.6
                            font.pixelSize: 11
                            Layout.fillWidth: true
                        }
                        Label {
                            visible: card.modelData.plan !== ""
                            text: card.modelData.plan
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            opacity: 0.7
                            Layout.fillWidth: true
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 6
                            Button { text: "Plan…"; onClicked: App.reviewedFollowUps.planItem(card.index) }
                            Button { text: card.modelData.remindersLabel; onClicked: App.reviewedFollowUps.remindItem(card.index) }
                            SymbolButton {
                                text: "Listen to source"
                                symbol: "play.circle"
                                ToolTip.text: "Play the passage you confirmed for this action"
                                ToolTip.visible: hovered
                                onClicked: App.reviewedFollowUps.listen(card.index)
                            }
                            SymbolButton {
                                text: "Open meeting"
                                symbol: "arrow.up.forward.square"
                                onClicked: App.reviewedFollowUps.openMeeting(card.index)
                            }
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Label { textFormat: Text.PlainText; objectName: "followUpsFooter"; text: App.reviewedFollowUps.footer; opacity: 0.7 }
            Item { Layout.fillWidth: true }
            SymbolButton {
                text: App.reviewedFollowUps.copyLabel
                symbol: "doc.on.doc"
                enabled: list.count > 0
                onClicked: App.reviewedFollowUps.copyVisible()
            }
        }
    }

    FollowUpPlanSheet {}
    FollowUpReminderSheet {}
}
