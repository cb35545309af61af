// The storage manager: every meeting with its disk use, sorted by the column header pressed
// (again to turn the order around), any number of them ticked, and their audio deleted after
// the confirmation; notes, transcripts and attachments stay. "Done" (Return) closes it, and the
// Storage section measures the library again.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    property StorageFacade storage: null
    readonly property StorageManagerModel rows: storage ? storage.manager : null
    readonly property list<string> columns: ["Meeting", "Date", "Audio", "Attachments", "Total"]
    readonly property list<int> widths: [0, 110, 80, 90, 80]

    title: "Storage"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: sheet.fittedWidth(720)
    height: sheet.fittedHeight(480)
    padding: 18
    closePolicy: Popup.CloseOnEscape

    onOpened: {
        sheet.storage.openManager();
        done.forceActiveFocus();
    }
    onClosed: sheet.storage.refresh()

    header: RowLayout {
        spacing: 8
        Label {
            text: "Storage"
            font.bold: true
            font.pixelSize: 18
            Layout.margins: 18
            Layout.bottomMargin: 0
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { Layout.fillWidth: true }
        Label {
            textFormat: Text.PlainText
            text: (sheet.storage?.managerHeader ?? "")
            opacity: 0.7
            Layout.rightMargin: 18
            Layout.topMargin: 18
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Item { implicitWidth: 28 }
            Repeater {
                model: sheet.columns
                delegate: Button {
                    required property int index
                    required property string modelData
                    readonly property bool sorted: (sheet.rows?.sortColumn ?? -1) === index
                    text: modelData + (sorted ? ((sheet.rows?.ascending ?? false) ? " \u25B4" : " \u25BE") : "")
                    flat: true
                    Layout.fillWidth: index === 0
                    Layout.preferredWidth: index === 0 ? -1 : sheet.widths[index]
                    Accessible.name: modelData
                    Accessible.description: sorted ? ((sheet.rows?.ascending ?? false) ? "Sorted ascending" : "Sorted descending") : ""
                    onClicked: sheet.rows.sortBy(index)
                }
            }
        }
        FocusScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: table
                clip: true
                model: sheet.rows
                keyNavigationEnabled: true
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: "Meetings"

                BusyIndicator {
                    anchors.centerIn: parent
                    running: !(sheet.storage?.measured ?? false)
                    visible: running
                }

                delegate: RowLayout {
                    id: row
                    required property int index
                    required property string title
                    required property string date
                    required property string audio
                    required property string attachments
                    required property string total
                    required property bool keepsAudioForever
                    required property bool selected

                    width: table.width
                    spacing: 4
                    CheckBox {
                        id: meetingBox
                        objectName: "storageRow" + row.index
                        contentItem: PlainControlText { control: meetingBox }
                        checked: row.selected
                        AccessibleClick {}
                        text: row.title
                        Layout.fillWidth: true
                        Accessible.name: row.title
                        onToggled: sheet.rows.setSelected(row.index, checked)
                    }
                    Label {
                        visible: row.keepsAudioForever
                        text: "\uD83D\uDCCC"
                        opacity: 0.7
                        Accessible.name: "Keeps its audio forever"
                        ToolTip.visible: pin.hovered
                        ToolTip.text: "Keeps its audio forever"
                        HoverHandler { id: pin }
                    }
                    Label { textFormat: Text.PlainText; text: row.date; Layout.preferredWidth: sheet.widths[1] }
                    Label { textFormat: Text.PlainText; text: row.audio; Layout.preferredWidth: sheet.widths[2] }
                    Label { textFormat: Text.PlainText; text: row.attachments; Layout.preferredWidth: sheet.widths[3] }
                    Label { textFormat: Text.PlainText; text: row.total; Layout.preferredWidth: sheet.widths[4] }
                }
            }
        }
        SettingsCaption {
            text: "Deleting audio keeps notes, transcripts and attachments. You'll see exactly what will be removed before anything is deleted."
        }
        RowLayout {
            spacing: 8
            Button {
                objectName: "deleteSelectedAudio"
                text: "Delete audio for selected…"
                enabled: (sheet.rows?.selectedCount ?? 0) > 0 && !(sheet.storage?.working ?? false)
                Accessible.name: text
                onClicked: sheet.storage.deleteSelected()
            }
            Button {
                text: "Reveal library in file manager"
                Accessible.name: text
                onClicked: sheet.storage.revealLibrary()
            }
            Item { Layout.fillWidth: true }
            Button {
                id: done
                text: "Done"
                highlighted: true
                Accessible.name: text
                onClicked: sheet.close()
                Keys.onReturnPressed: sheet.close()
                Keys.onEnterPressed: sheet.close()
            }
        }
    }
}
