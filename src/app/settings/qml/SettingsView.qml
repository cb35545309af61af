// The Settings window's content: a tab bar of the tabs that hold a section, each with its
// title and theme icon, the chosen tab's page (AI & cost holds the AI chooser), a divider and the bottom bar with the caption,
// "Saved" after a successful save and "Save settings" (Ctrl+S). A refused or failed save shows
// its sentence under "Could not save settings". Everything comes from App.settings; tabs are
// reached with the keyboard (Tab, then the arrow keys).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: view

    readonly property list<settingsTabValue> tabs: App.settings ? App.settings.tabs : []
    // The tab shown first; the window sets it again each time it is shown.
    property string initialTab: App.settings ? App.settings.initialTab : ""

    function selectTab(name) {
        const at = Array.from(view.tabs, (tab) => tab.name).indexOf(name)
        bar.currentIndex = at >= 0 ? at : 0
    }

    padding: 0
    Component.onCompleted: selectTab(initialTab)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: bar
            Layout.fillWidth: true
            Accessible.name: "Settings sections"

            Repeater {
                model: view.tabs
                TabButton {
                    required property settingsTabValue modelData
                    // A tab's text takes "&" as a mnemonic mark: "AI & cost" shows its ampersand.
                    text: modelData.title.replace("&", "&&")
                    icon.name: modelData.icon
                    display: AbstractButton.TextUnderIcon
                    width: implicitWidth + 16
                    Accessible.name: modelData.title
                }
            }
        }

        // Each page is made only while its tab is shown.
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: bar.currentIndex

            Repeater {
                model: view.tabs
                ScrollView {
                    id: page
                    required property settingsTabValue modelData
                    contentWidth: availableWidth
                    clip: true
                    Loader {
                        width: page.availableWidth
                        source: page.modelData.name === "setup" ? "SetupSettingsTab.qml"
                              : page.modelData.name === "ai" ? "AICostSettingsTab.qml"
                              : page.modelData.name === "recording" ? "RecordingSettingsTab.qml"
                              : page.modelData.name === "templates" ? "TemplatesSettingsTab.qml"
                              : page.modelData.name === "privacy" ? "PrivacySettingsTab.qml"
                              : page.modelData.name === "storage" ? "StorageSettingsTab.qml"
                              : page.modelData.name === "assistant" ? "AssistantSettingsTab.qml"
                              : page.modelData.name === "help" ? "HelpSettingsTab.qml" : ""
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: view.palette.mid
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12
            visible: App.settings !== null && App.settings.canSave

            Label {
                text: App.settings ? App.settings.saveCaption : ""
                opacity: 0.7
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                text: App.settings ? App.settings.savedText : ""
                color: "#1e8a3a"
                visible: App.settings !== null && App.settings.saved
            }
            Button {
                text: App.settings ? App.settings.saveTitle : ""
                highlighted: true
                Accessible.name: text
                onClicked: App.settings.save()
            }
        }
    }

    Dialog {
        id: saveErrorDialog
        title: App.settings ? App.settings.saveErrorTitle : ""
        modal: true
        anchors.centerIn: parent
        width: Math.min(420, view.width - 40)
        standardButtons: Dialog.Ok
        onClosed: App.settings.dismissSaveError()

        Connections {
            target: App.settings
            function onSaveChanged() {
                if (App.settings.saveError !== "") saveErrorDialog.open()
            }
        }

        Label {
            width: saveErrorDialog.availableWidth
            text: App.settings ? App.settings.saveError : ""
            wrapMode: Text.WordWrap
        }
    }
}
