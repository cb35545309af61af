// The Devices tab's "Encrypted cloud handoff" section, over App.settings.cloud: the synced folder
// with "Choose synced folder…", the switch (disabled while the center is busy and handoff is
// off), the status, "Check cloud recordings" (only while on and not busy) and the center's error
// in red. Absent without a cloud center.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section
    property RecorderCloudFacade cloud: App.settings ? App.settings.cloud : null
    // The fixed texts; none without a facade.
    property recorderCloudTexts texts
    Binding on texts {
        when: section.cloud !== null
        value: section.cloud ? section.cloud.texts : undefined
    }

    visible: section.cloud !== null
    Layout.fillWidth: true
    Layout.topMargin: 8
    spacing: 8

    component Caption: Label {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
        visible: text.length > 0
        Accessible.name: text
    }

    Label {
        textFormat: Text.PlainText
        text: section.texts.heading
        font.bold: true
        font.pixelSize: 15
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            textFormat: Text.PlainText
            objectName: "cloudFolder"
            Layout.fillWidth: true
            elide: Text.ElideMiddle
            text: section.cloud && section.cloud.folder.length > 0 ? section.cloud.folder : section.texts.noFolder
            Accessible.name: text
        }
        Button {
            text: section.texts.chooseTitle
            Accessible.name: text
            onClicked: section.cloud.chooseFolder()
        }
    }
    Switch {
        objectName: "cloudSwitch"
        text: section.texts.enableTitle
        checked: section.cloud !== null && section.cloud.enabled
        AccessibleClick {}
        enabled: section.cloud !== null && (!section.cloud.busy || section.cloud.enabled)
        Accessible.name: text
        onToggled: {
            section.cloud.setEnabled(checked)
            // The center decides: a failed switching-on leaves it off.
            checked = Qt.binding(() => section.cloud !== null && section.cloud.enabled)
        }
    }
    Caption { text: section.texts.enableHelp }
    Caption {
        objectName: "cloudStatus"
        text: section.cloud ? section.cloud.status : ""
    }
    Button {
        objectName: "checkCloud"
        text: section.texts.checkTitle
        enabled: section.cloud !== null && section.cloud.enabled && !section.cloud.busy
        Accessible.name: text
        onClicked: section.cloud.checkNow()
    }
    Label {
        textFormat: Text.PlainText
        objectName: "cloudError"
        visible: text.length > 0
        text: section.cloud ? section.cloud.error : ""
        color: "#c62828"
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Accessible.name: text
    }
    Caption { text: section.texts.offHelp }
}
