// The Privacy tab's "Recording consent" section: the disclosure reminder switch, the disclosure
// message with its presets, what the placeholder does, the note for a transcription engine
// that receives the audio off this computer, a failed save, and the explainer. Edits go to the
// library's consent preferences at once, outside the settings draft.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: consentSection
    objectName: "consentSettings"
    property ConsentSettingsFacade consent: App.settings ? App.settings.consent : null
    visible: consent !== null
    spacing: 6

    Label {
        text: "Recording consent"
        font.bold: true
        font.pixelSize: 15
        Accessible.role: Accessible.Heading
    }
    Switch {
        text: "Remind me to share a disclosure when I start recording"
        checked: consentSection.consent !== null && consentSection.consent.remindOnStart
        AccessibleClick {}
        Accessible.name: text
        onToggled: consentSection.consent.remindOnStart = checked
    }
    Label {
        text: "Disclosure message"
        font.pixelSize: 11
        opacity: 0.7
        // The field below carries the name.
        Accessible.ignored: true
    }
    FocusScrollView {
        Layout.fillWidth: true
        Layout.minimumHeight: 64
        Layout.maximumHeight: 100
        Layout.preferredHeight: 80
        background: Rectangle {
            radius: 5
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.35)
        }
        FocusTextArea {
            id: message
            objectName: "disclosureMessage"
            wrapMode: TextEdit.Wrap
            Accessible.name: "Disclosure message"
            // Each edit is a new message, written as typed; the store ignores an equal one.
            onTextChanged: if (consentSection.consent && text !== consentSection.consent.messageTemplate) consentSection.consent.messageTemplate = text
            Binding on text {
                when: !message.activeFocus
                value: consentSection.consent ? consentSection.consent.messageTemplate : ""
            }
        }
    }
    RowLayout {
        spacing: 6
        Label { text: "Start from:"; font.pixelSize: 11; opacity: 0.7 }
        Repeater {
            model: consentSection.consent ? consentSection.consent.presetTitles : []
            Button {
                id: preset
                required property string modelData
                required property int index
                text: modelData
                font.pixelSize: 11
                Accessible.name: "Start from " + modelData
                onClicked: {
                    consentSection.consent.usePreset(preset.index)
                    message.text = consentSection.consent.messageTemplate
                }
            }
        }
    }
    Label {
        text: consentSection.consent ? consentSection.consent.caption : ""
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        font.pixelSize: 11
        opacity: 0.7
        Layout.fillWidth: true
    }
    Label {
        textFormat: Text.PlainText
        visible: text !== ""
        text: consentSection.consent ? consentSection.consent.providerNote : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: "#c8700a"
        Layout.fillWidth: true
    }
    Label {
        textFormat: Text.PlainText
        visible: text !== ""
        text: consentSection.consent ? consentSection.consent.saveError : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: "#c62828"
        Layout.fillWidth: true
    }
    Button {
        text: "About recording consent"
        onClicked: info.open()
    }
    ConsentInfoDialog { id: info }
}
