// "Import recordings", the Recording tab's last section: the watched folder with its switch,
// "Choose folder…", the import of what is in it already and its message, and the switch that
// transcribes and writes notes for imported recordings on this computer. Each control acts at
// once; nothing waits for "Save settings".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    objectName: "importSettingsSection"
    readonly property ImportCenterFacade imports: App.imports
    visible: imports !== null
    spacing: 10

    NoltColors { id: colors }

    SettingsHeading {
        Layout.topMargin: 10
        text: "Import recordings"
    }
    Switch {
        id: watchSwitch
        text: "Watch a folder for new recordings"
        checked: section.imports !== null && section.imports.watchEnabled
        AccessibleClick {}
        Accessible.name: text
        onToggled: {
            section.imports.setWatching(checked)
            checked = Qt.binding(() => section.imports !== null && section.imports.watchEnabled)
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Label {
            text: section.imports ? section.imports.folderText : ""
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            opacity: 0.7
            Layout.fillWidth: true
        }
        Button {
            text: "Choose folder…"
            Accessible.name: text
            onClicked: section.imports.chooseFolder()
        }
    }
    Button {
        text: "Import recordings already in this folder"
        enabled: section.imports !== null && section.imports.hasFolder
        Accessible.name: text
        onClicked: section.imports.importExisting()
    }
    Label {
        Layout.fillWidth: true
        visible: text.length > 0
        text: section.imports ? section.imports.watchError : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: colors.attention
    }
    SettingsCaption {
        text: "New audio or video files and Zoom recording folders are imported once they stop changing. A recorder plugged in as a drive works too: Nolt looks inside its own folders (FOLDER01, MUSIC, REC_FILE…). Each recording is imported once, even after it is renamed or Nolt restarts."
    }
    Switch {
        id: processSwitch
        text: "Transcribe and write notes for imported recordings automatically"
        checked: section.imports !== null && section.imports.processOn
        AccessibleClick {}
        enabled: section.imports !== null && section.imports.processAvailable
        Accessible.name: text
        onToggled: {
            section.imports.setProcessAfterImport(checked)
            checked = Qt.binding(() => section.imports !== null && section.imports.processOn)
        }
    }
    SettingsCaption { text: section.imports ? section.imports.processCaption : "" }
    SettingsCaption {
        text: "Drop files on the meeting list to create meetings, or on an open meeting to add a recording. Zoom: drop a folder from Documents/Zoom. Plaud and captioned exports: keep the .srt, .vtt or .txt transcript beside the audio with the same name. Pocket recorders and wireless mics (Zoom, Tascam, Sony, DJI, RØDE): drop the files or the whole card; WAV start times and marks are read, and a mic's per-transmitter and enhanced copies become one meeting."
    }
}
