// The project history sheet: the reviewed decisions, actions and questions of a folder, a tag
// or a person's linked conversations, filtered by kind and searched, with "Listen to source",
// "Open source note" and "Copy shown history". "Done" or Escape closes it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet
    objectName: "projectHistorySheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: sheet.fittedWidth(820)
    height: sheet.fittedHeight(640)
    padding: 20
    title: "Project history"
    // The sheet names itself in its own heading; the title is what a screen reader reads.
    header: Item { implicitHeight: 0 }
    visible: App.projectHistory.shown
    closePolicy: Popup.CloseOnEscape
    onRejected: App.projectHistory.done()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Label { text: "Project history"; font.bold: true; font.pixelSize: 18; Accessible.role: Accessible.Heading }
            Item { Layout.fillWidth: true }
            Button {
                text: "Refresh"
                enabled: !App.projectHistory.loading && App.projectHistory.hasScope
                ToolTip.text: "Recheck saved audio and current source review"
                ToolTip.visible: hovered
                onClicked: App.projectHistory.refresh()
            }
            Button { text: "Done"; onClicked: App.projectHistory.done() }
        }
        Label { textFormat: Text.PlainText; text: App.projectHistory.explanation; wrapMode: Text.Wrap; opacity: 0.7; Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            Label { text: "Scope" }
            ComboBox {
                objectName: "historyScope"
                Layout.fillWidth: true
                model: App.projectHistory.scopeChoices
                currentIndex: App.projectHistory.scopeIndex
                Accessible.name: "Scope"
                onActivated: index => App.projectHistory.scopeIndex = index
            }
            Label { text: "Show" }
            ComboBox {
                model: App.projectHistory.kindChoices
                currentIndex: App.projectHistory.kindIndex
                Accessible.name: "Show"
                onActivated: index => App.projectHistory.kindIndex = index
            }
        }
        TextField {
            Layout.fillWidth: true
            placeholderText: "Search reviewed words, note titles, owners or waiting-on details"
            Accessible.name: "Search project history"
            text: App.projectHistory.query
            onTextEdited: App.projectHistory.query = text
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RowLayout {
                visible: App.projectHistory.loading
                anchors.centerIn: parent
                BusyIndicator { running: parent.visible }
                Label { text: "Loading reviewed history…" }
            }
            ColumnLayout {
                visible: !App.projectHistory.loading && !App.projectHistory.hasScope
                anchors.centerIn: parent
                width: Math.min(parent.width, 460)
                Label { text: "Choose a project"; font.bold: true; Layout.alignment: Qt.AlignHCenter }
                Label {
                    text: "Put related notes in a folder or give them a shared tag, then choose it above. People are not inferred from voice groups."
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    opacity: 0.65
                    Layout.fillWidth: true
                }
            }
            ColumnLayout {
                visible: !App.projectHistory.loading && App.projectHistory.hasScope && App.projectHistory.rows.length === 0
                anchors.centerIn: parent
                width: Math.min(parent.width, 460)
                Label { text: "No matching reviewed statements"; font.bold: true; Layout.alignment: Qt.AlignHCenter }
                Label {
                    text: "Confirm a decision, action or question against saved audio in a source note. Unreviewed text and unavailable recordings are omitted."
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    opacity: 0.65
                    Layout.fillWidth: true
                }
            }
            ListView {
                visible: !App.projectHistory.loading && App.projectHistory.hasScope && App.projectHistory.rows.length > 0
                anchors.fill: parent
                clip: true
                spacing: 10
                model: App.projectHistory.rows
                delegate: Frame {
                    id: row
                    required property historyRowValue modelData
                    required property int index
                    width: ListView.view.width
                    ColumnLayout {
                        width: parent.width
                        spacing: 2
                        RowLayout {
                            Layout.fillWidth: true
                            Label { textFormat: Text.PlainText; text: row.modelData.kind; font.bold: true }
                            Label { textFormat: Text.PlainText; visible: row.modelData.status !== ""; text: row.modelData.status; opacity: 0.7 }
                            Item { Layout.fillWidth: true }
                            Label { textFormat: Text.PlainText; text: row.modelData.date; opacity: 0.6 }
                        }
                        TextEdit {
                            text: row.modelData.text
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            color: palette.text
                            Layout.fillWidth: true
                        }
                        Label { textFormat: Text.PlainText; visible: row.modelData.planning !== ""; text: row.modelData.planning; opacity: 0.6 }
                        Label { text: row.modelData.source; textFormat: Text.PlainText; opacity: 0.6 }
                        RowLayout {
                            Button { text: "Listen to source"; onClicked: App.projectHistory.listen(row.index) }
                            Button { text: "Open source note"; onClicked: App.projectHistory.openSource(row.index) }
                        }
                    }
                }
                footer: Button {
                    visible: App.projectHistory.hasMore
                    text: "Show 200 more"
                    onClicked: App.projectHistory.showMore()
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: App.projectHistory.error !== ""
            text: App.projectHistory.error
            color: "#b3261e"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Label { textFormat: Text.PlainText; objectName: "historyFooter"; text: App.projectHistory.footer; opacity: 0.7 }
            Item { Layout.fillWidth: true }
            Button {
                text: App.projectHistory.copyLabel
                enabled: App.projectHistory.canCopy
                onClicked: App.projectHistory.copyShown()
            }
        }
        Label { textFormat: Text.PlainText; visible: App.projectHistory.earlierNote !== ""; text: App.projectHistory.earlierNote; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label { textFormat: Text.PlainText; text: App.projectHistory.footnote; wrapMode: Text.Wrap; opacity: 0.6; font.pixelSize: 11; Layout.fillWidth: true }
    }
}
