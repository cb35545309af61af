// The People page: the list of people with its search at the left, the selected person's page
// (or the empty state) at the right, and the person editor, the conversations editor and the
// removal confirmation over it. Below 680 pixels one pane shows at a time.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: view
    objectName: "peopleView"
    readonly property bool wide: width >= 680
    padding: 0

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            id: browser
            visible: view.wide || App.people.selectedID === ""
            Layout.preferredWidth: view.wide ? 220 : -1
            Layout.maximumWidth: view.wide ? 220 : 100000
            Layout.fillWidth: !view.wide
            Layout.fillHeight: true
            Layout.margins: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Label { text: "People"; font.bold: true; font.pixelSize: 18; Accessible.role: Accessible.Heading }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "addPersonButton"
                    text: "+"
                    enabled: App.people.canAdd
                    Accessible.name: "Add person"
                    ToolTip.text: "Add person"
                    ToolTip.visible: hovered
                    onClicked: App.people.addPerson()
                }
            }
            TextField {
                objectName: "peopleSearch"
                Layout.fillWidth: true
                placeholderText: "Find a person"
                Accessible.name: "Find a person"
                text: App.people.search
                onTextEdited: App.people.search = text
            }
            Label {
                textFormat: Text.PlainText
                visible: App.people.emptyNote !== ""
                text: App.people.emptyNote
                wrapMode: Text.Wrap
                opacity: 0.65
                Layout.fillWidth: true
            }
            Button {
                visible: App.people.showsAddFirst
                text: "Add your first person"
                enabled: App.people.canAdd
                onClicked: App.people.addPerson()
            }
            ListView {
                objectName: "peopleList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: App.people.rows
                delegate: ItemDelegate {
                    id: personRow
                    required property personRowValue modelData
                    width: ListView.view.width
                    highlighted: modelData.id === App.people.selectedID
                    Accessible.name: modelData.name
                    onClicked: App.people.selectedID = personRow.modelData.id
                    contentItem: ColumnLayout {
                        spacing: 1
                        Label { text: personRow.modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight; Layout.fillWidth: true }
                        Label { textFormat: Text.PlainText; text: personRow.modelData.caption; opacity: 0.6; font.pixelSize: 11 }
                    }
                }
            }
            Label {
                textFormat: Text.PlainText
                visible: App.people.error !== ""
                text: App.people.error
                color: "#b3261e"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                textFormat: Text.PlainText
                text: App.people.footer
                opacity: 0.6
                font.pixelSize: 11
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        ToolSeparator {
            visible: view.wide
            orientation: Qt.Vertical
            Layout.fillHeight: true
        }

        ColumnLayout {
            visible: view.wide || App.people.selectedID !== ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Button {
                visible: !view.wide
                text: "‹ All people"
                Accessible.name: "All people"
                onClicked: App.people.selectedID = ""
            }
            PersonPageView {
                visible: App.people.pageShown
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            ColumnLayout {
                visible: !App.people.pageShown
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 24
                Item { Layout.fillHeight: true }
                Label {
                    textFormat: Text.PlainText
                    text: App.people.emptyTitle
                    font.bold: true
                    font.pixelSize: 16
                    Layout.alignment: Qt.AlignHCenter
                    Accessible.role: Accessible.Heading
                }
                Label {
                    textFormat: Text.PlainText
                    text: App.people.emptyDescription
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    opacity: 0.65
                    Layout.maximumWidth: 420
                    Layout.alignment: Qt.AlignHCenter
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    PersonEditorDialog {}
    PersonConversationsDialog {}

    Sheet {
        objectName: "removePersonDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: App.people.removeTitle
        visible: App.people.removeOpen
        closePolicy: Popup.CloseOnEscape
        onRejected: App.people.cancelRemove()
        ColumnLayout {
            spacing: 12
            Label { textFormat: Text.PlainText; text: App.people.removeMessage; wrapMode: Text.Wrap; Layout.preferredWidth: 380 }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Button { text: "Cancel"; onClicked: App.people.cancelRemove() }
                Button { text: "Remove profile"; onClicked: App.people.confirmRemove() }
            }
        }
    }
}
