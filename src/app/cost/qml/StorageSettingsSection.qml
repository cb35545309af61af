// The Storage tab's "Storage" section: the library's size and split, the free space on its disk
// with the recording time it holds (orange when low), "Manage storage…" and the library shown
// in the file manager, the promise about meetings kept, the retention error and the recently
// deleted audio. The library is measured each time the section comes on screen (its tab chosen
// in the open Settings window), and again while it is there when the meeting count changes.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property StorageFacade storage: null
    property bool deletedOpen: false

    spacing: 8

    // Every tab is made with the hidden window, so being made is not being shown.
    readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
    onOnScreenChanged: if (section.storage) section.storage.setShown(section.onScreen)
    Component.onCompleted: if (section.storage) section.storage.setShown(section.onScreen)
    Component.onDestruction: if (section.storage) section.storage.setShown(false)

    SettingsHeading { text: "Storage" }
    RowLayout {
        visible: !(section.storage?.measured ?? false)
        spacing: 8
        BusyIndicator { running: parent.visible; implicitWidth: 20; implicitHeight: 20 }
        Label { text: "Measuring library…" }
    }
    GridLayout {
        visible: (section.storage?.measured ?? false)
        columns: 2
        columnSpacing: 12
        rowSpacing: 4
        Label { text: "Library" }
        Label { textFormat: Text.PlainText; text: (section.storage?.library ?? ""); Accessible.name: "Library " + text }
    }
    SettingsCaption { visible: (section.storage?.measured ?? false); text: (section.storage?.breakdown ?? "") }
    GridLayout {
        visible: (section.storage?.measured ?? false) && (section.storage?.free ?? "") !== ""
        columns: 2
        columnSpacing: 12
        Label { text: "Free on this disk" }
        Label { textFormat: Text.PlainText; text: (section.storage?.free ?? ""); Accessible.name: "Free on this disk " + text }
    }
    Label {
        textFormat: Text.PlainText
        visible: (section.storage?.measured ?? false) && (section.storage?.free ?? "") !== ""
        text: (section.storage?.recordingTime ?? "")
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: (section.storage?.spaceWarning ?? false) ? "#c25e00" : section.palette.windowText
        opacity: (section.storage?.spaceWarning ?? false) ? 1 : 0.7
    }
    RowLayout {
        spacing: 8
        Button {
            text: "Manage storage…"
            Accessible.name: text
            onClicked: manager.open()
        }
        Button {
            text: "Reveal library in file manager"
            Accessible.name: text
            onClicked: section.storage.revealLibrary()
        }
    }
    SettingsCaption { text: "Nolt never limits how many meetings you keep. Your notes are files on this computer." }
    Label {
        textFormat: Text.PlainText
        visible: text !== ""
        text: (section.storage?.lastError ?? "")
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: "#c25e00"
    }
    // A disclosure group of the newest deletions; closed when the tab opens.
    Button {
        visible: (section.storage?.ledgerTitle ?? "") !== ""
        text: (section.deletedOpen ? "\u25BE " : "\u25B8 ") + (section.storage?.ledgerTitle ?? "")
        flat: true
        leftPadding: 0
        font.pixelSize: 11
        Accessible.name: (section.storage?.ledgerTitle ?? "")
        Accessible.role: Accessible.ButtonMenu
        onClicked: section.deletedOpen = !section.deletedOpen
    }
    Repeater {
        model: section.deletedOpen ? (section.storage?.ledgerLines ?? []) : []
        delegate: SettingsCaption {
            required property string modelData
            text: modelData
            Layout.leftMargin: 16
        }
    }

    StorageManagerSheet {
        id: manager
        storage: section.storage
    }
}
