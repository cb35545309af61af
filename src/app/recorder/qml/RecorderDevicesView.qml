// The Devices tab's recorder sections, over App.settings.devices: "Recorder" (the switch for
// local handoff, its status, "Pair a recorder"); "Pair with Nolt Recorder" while an invitation
// is open (the link as a QR code, the six-digit code, "Copy pairing link", "Cancel"); "Confirm
// the same words on both devices" while words wait for an answer; "Paired recorders" with
// "Unpair" for each and "Import received recordings again"; and the center's error in red. The recorder cloud's section goes below
// the paired recorders, in `cloudSection`.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: view
    property RecorderDevicesFacade devices: App.settings ? App.settings.devices : null
    // The fixed texts; none without a facade.
    property recorderDevicesTexts texts
    Binding on texts {
        when: view.devices !== null
        value: view.devices ? view.devices.texts : undefined
    }
    // Where the encrypted cloud handoff's section is put.
    default property alias cloudSection: cloud.data

    spacing: 10

    component Heading: Label {
        font.bold: true
        font.pixelSize: 15
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component Caption: Label {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
        visible: text.length > 0
        Accessible.name: text
    }

    Heading { text: view.texts.recorderHeading }
    Caption { text: view.texts.introduction }
    Switch {
        text: view.texts.enableTitle
        checked: view.devices !== null && view.devices.enabled
        AccessibleClick {}
        Accessible.name: text
        onToggled: view.devices.setEnabled(checked)
    }
    Caption {
        objectName: "devicesStatus"
        text: view.devices ? view.devices.status : ""
    }
    Button {
        text: view.texts.pairTitle
        Accessible.name: text
        onClicked: view.devices.beginPairing()
    }

    ColumnLayout {
        objectName: "pairingSection"
        visible: view.devices !== null && view.devices.pairing
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 8

        Heading { text: view.texts.pairingHeading }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            PairingQRItem {
                id: qr
                objectName: "pairingQRCode"
                text: view.devices ? view.devices.link : ""
                visible: drawn
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: implicitHeight
                Accessible.role: Accessible.Graphic
                Accessible.name: view.texts.qrName
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 8
                Label {
                    textFormat: Text.PlainText
                    text: view.texts.pairingHelp
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
                TextEdit {
                    objectName: "pairingCode"
                    text: view.devices ? view.devices.code : ""
                    readOnly: true
                    selectByMouse: true
                    font.family: "monospace"
                    font.pixelSize: 30
                    font.bold: true
                    color: view.palette.text
                    Accessible.role: Accessible.StaticText
                    Accessible.name: view.texts.codeName + " " + text
                }
                Caption { text: view.texts.expiryHelp }
                RowLayout {
                    spacing: 8
                    Button {
                        text: view.texts.copyTitle
                        Accessible.name: text
                        onClicked: view.devices.copyLink()
                    }
                    Button {
                        text: view.texts.cancelTitle
                        Accessible.name: text
                        onClicked: view.devices.cancelPairing()
                    }
                }
            }
        }
    }

    ColumnLayout {
        objectName: "confirmSection"
        visible: view.devices !== null && view.devices.confirming
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 8

        Heading { text: view.texts.confirmHeading }
        Label {
            textFormat: Text.PlainText
            text: view.devices ? view.devices.incomingName : ""
            font.bold: true
            Accessible.name: text
        }
        TextEdit {
            objectName: "confirmationWords"
            text: view.devices ? view.devices.words : ""
            readOnly: true
            selectByMouse: true
            font.family: "monospace"
            font.pixelSize: 20
            color: view.palette.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            spacing: 8
            Button {
                text: view.texts.acceptTitle
                highlighted: true
                Accessible.name: text
                onClicked: view.devices.answerWords(true)
            }
            Button {
                text: view.texts.rejectTitle
                Accessible.name: text
                onClicked: view.devices.answerWords(false)
            }
        }
    }

    Heading {
        text: view.texts.pairedHeading
        Layout.topMargin: 8
    }
    Label {
        textFormat: Text.PlainText
        visible: view.devices !== null && view.devices.recorders.length === 0
        text: view.texts.noRecorders
        opacity: 0.7
        Accessible.name: text
    }
    Repeater {
        model: view.devices ? view.devices.recorders : []
        RowLayout {
            id: recorderRow
            required property pairedRecorderValue modelData
            Layout.fillWidth: true
            spacing: 8
            Label {
                textFormat: Text.PlainText
                text: recorderRow.modelData.name
                elide: Text.ElideMiddle
                Layout.fillWidth: true
                Accessible.name: text
            }
            Button {
                text: view.texts.unpairTitle
                Accessible.name: view.texts.unpairTitle + " " + App.isolated(recorderRow.modelData.name)
                onClicked: view.devices.forget(recorderRow.modelData.id)
            }
        }
    }
    Caption { text: view.texts.pairedHelp }
    Button {
        text: view.texts.importAgainTitle
        Accessible.name: text
        onClicked: view.devices.importAgain()
    }

    ColumnLayout {
        id: cloud
        Layout.fillWidth: true
        visible: children.length > 0
    }

    Label {
        textFormat: Text.PlainText
        objectName: "devicesError"
        visible: text.length > 0
        text: view.devices ? view.devices.error : ""
        color: "#c62828"
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Accessible.name: text
    }
}
