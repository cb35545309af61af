// The templates tab: "Your note templates" with what a template does, the adding row ("Browse starter templates…", "Create from preset",
// "Blank template", disabled at the limit), the picker of what new meetings start with, one
// section per note template of the draft (name, outline, guidance with its counter, delete), and
// the closing caption. Every control edits the draft through App.settings.templates.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    property TemplateSettingsFacade templates: App.settings ? App.settings.templates : null

    // The fixed texts; none without a facade.
    property templateTexts texts
    Binding on texts {
        when: tab.templates !== null
        value: tab.templates ? tab.templates.texts : undefined
    }

    ColumnLayout {
        width: tab.availableWidth
        spacing: 12

        Label {
            textFormat: Text.PlainText
            text: tab.texts.heading
            font.bold: true
            font.pixelSize: 15
            Accessible.role: Accessible.Heading
        }
        SettingsCaption { textFormat: Text.PlainText; text: tab.texts.intro }
        RowLayout {
            spacing: 8
            enabled: tab.templates !== null && tab.templates.canAdd
            Button {
                text: tab.texts.browse
                Accessible.name: text
                onClicked: tab.templates.browse()
            }
            Button {
                id: presetButton
                text: tab.texts.presetMenu
                Accessible.name: text
                onClicked: presetMenu.open()
                Menu {
                    id: presetMenu
                    y: presetButton.height
                    Repeater {
                        model: tab.templates ? tab.templates.presets : []
                        MenuItem {
                            required property templateChoice modelData
                            text: modelData.label
                            onTriggered: App.settings.templates.addCopy(modelData.value)
                        }
                    }
                }
            }
            Button {
                text: tab.texts.blank
                Accessible.name: text
                onClicked: tab.templates.addBlank()
            }
        }
        RowLayout {
            spacing: 8
            Label { textFormat: Text.PlainText; text: tab.texts.picker }
            ComboBox {
                id: picker
                Layout.preferredWidth: 280
                model: tab.templates ? tab.templates.newMeetingOptions : []
                textRole: "label"
                valueRole: "value"
                currentIndex: tab.templates ? tab.templates.newMeetingIndex : -1
                Accessible.name: tab.texts.picker
                onActivated: tab.templates.chooseForNewMeetings(currentValue)
            }
        }

        Repeater {
            model: App.settings.templates ? App.settings.templates.rows : null
            GroupBox {
                id: section
                required property string templateID
                required property string sectionHeader
                required property string templateName
                required property string outline
                required property string guidance
                required property string guidanceHint
                required property string counter
                required property bool counterOver
                readonly property NoltColors colors: NoltColors {}
                Layout.fillWidth: true
                label: Label {
                    textFormat: Text.PlainText
                    text: section.sectionHeader
                    font.bold: true
                    leftPadding: section.leftPadding
                }

                ColumnLayout {
                    width: section.availableWidth
                    spacing: 6
                    TextField {
                        Layout.fillWidth: true
                        text: section.templateName
                        placeholderText: App.settings.templates.texts.name
                        Accessible.name: App.settings.templates.texts.name
                        onTextEdited: App.settings.templates.setTitle(section.templateID, text)
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: App.settings.templates.texts.outlineCaption
                        font.pixelSize: 11
                        opacity: 0.7
                    }
                    FocusScrollView {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 110
                        FocusTextArea {
                            text: section.outline
                            textFormat: TextEdit.PlainText
                            font.family: "monospace"
                            wrapMode: TextEdit.Wrap
                            Accessible.name: App.settings.templates.texts.outlineCaption
                            onTextChanged: if (text !== section.outline) App.settings.templates.setOutline(section.templateID, text)
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            textFormat: Text.PlainText
                            text: section.guidanceHint
                            font.pixelSize: 11
                            opacity: 0.7
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: section.counter
                            font.pixelSize: 11
                            color: section.counterOver ? section.colors.caution : section.palette.windowText
                            opacity: section.counterOver ? 1 : 0.7
                        }
                    }
                    FocusScrollView {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 110
                        FocusTextArea {
                            text: section.guidance
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            Accessible.name: section.guidanceHint
                            onTextChanged: if (text !== section.guidance) App.settings.templates.setGuidance(section.templateID, text)
                        }
                    }
                    Button {
                        text: App.settings.templates.texts.deleteTitle
                        Accessible.name: text
                        palette.buttonText: "#b3261e"
                        onClicked: App.settings.templates.remove(section.templateID)
                    }
                }
            }
        }

        Label {
            textFormat: Text.PlainText
            text: tab.texts.closing
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
        }
    }

    StarterTemplatesView {
        templates: tab.templates
    }
}
