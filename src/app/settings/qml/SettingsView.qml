// The Settings window's content: a tab bar of the tabs that hold a section, each with its
// title and theme icon, the chosen tab's page (AI & cost holds the AI chooser), a divider and the bottom bar with the caption,
// "Saved" after a successful save and "Save settings" (Ctrl+S). A refused or failed save shows
// its sentence under "Could not save settings". The recording setup page, which the Setup and
// Recording tabs open, shows as a sheet of this window. Everything comes from App.settings; a
// tab is chosen with the keyboard by Tab and Space or the arrow keys on the tabs, and from
// anywhere in the window by Ctrl+Tab or Ctrl+Page Down (Ctrl+Shift+Tab or Ctrl+Page Up back).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: view

    readonly property list<settingsTabValue> tabs: App.settings ? App.settings.tabs : []
    // The tab shown first; the window sets it again each time it is shown.
    property string initialTab: App.settings ? App.settings.initialTab : ""

    // The shown tab's place among the tabs.
    property int currentIndex: 0

    function selectTab(name) {
        const at = Array.from(view.tabs, (tab) => tab.name).indexOf(name)
        view.currentIndex = at >= 0 ? at : 0
    }
    // Shows the tab named, else the first, with the keyboard on its title in the tab bar: a
    // route into the window (a question's button, the menu, a button of another tab) leaves the
    // focus where the person can go on from, not on a control of a page no longer shown.
    function showTab(name) {
        view.selectTab(name)
        sections.focusCurrent()
    }
    // The next (1) or previous (-1) tab, round the end.
    function stepTab(by) {
        if (view.tabs.length > 0) view.currentIndex = (view.currentIndex + by + view.tabs.length) % view.tabs.length
    }

    padding: 0
    Component.onCompleted: selectTab(initialTab)

    Shortcut {
        sequences: ["Ctrl+Tab", "Ctrl+PgDown"]
        onActivated: view.stepTab(1)
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+PgUp"]
        onActivated: view.stepTab(-1)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SegmentRow {
            id: sections
            objectName: "settingsSections"
            Layout.fillWidth: true
            titles: Array.from(view.tabs, (tab) => tab.title)
            icons: Array.from(view.tabs, (tab) => tab.icon)
            // Ten tabs share the window's width, so the last ones and "Save settings" stay in it.
            fillsWidth: true
            Layout.minimumWidth: 0
            currentIndex: view.currentIndex
            Accessible.name: "Settings sections"
            onChosen: (index) => view.currentIndex = index
        }

        // Each page is made the first time its tab is shown in a shown window, then kept with
        // what it holds: a start, with the window hidden, makes none of the ten.
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: view.currentIndex

            Repeater {
                model: view.tabs
                FocusScrollView {
                    id: page
                    required property settingsTabValue modelData
                    contentWidth: availableWidth
                    clip: true
                    FirstUseLoader {
                        // The layout shows only the current page; the page scrolls, so it sets
                        // its own height.
                        wanted: page.visible && page.Window.visibility !== Window.Hidden
                        anchors.fill: undefined
                        width: page.availableWidth
                        source: page.modelData.name === "setup" ? "SetupSettingsTab.qml"
                              : page.modelData.name === "ai" ? "AICostSettingsTab.qml"
                              : page.modelData.name === "recording" ? "RecordingSettingsTab.qml"
                              : page.modelData.name === "templates" ? "TemplatesSettingsTab.qml"
                              : page.modelData.name === "calendar" ? "CalendarSettingsTab.qml"
                              : page.modelData.name === "devices" ? "DevicesSettingsTab.qml"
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
                textFormat: Text.PlainText
                text: App.settings ? App.settings.saveCaption : ""
                opacity: 0.7
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                textFormat: Text.PlainText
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

    RecordingSetupPage { page: App.settings ? App.settings.recordingSetup : null }

    Sheet {
        id: saveErrorDialog
        title: App.settings ? App.settings.saveErrorTitle : ""
        modal: true
        anchors.centerIn: parent
        width: saveErrorDialog.fittedWidth(420)
        standardButtons: Dialog.Ok
        onClosed: App.settings.dismissSaveError()

        Connections {
            target: App.settings
            function onSaveChanged() {
                if (App.settings.saveError !== "") saveErrorDialog.open()
            }
        }

        Label {
            textFormat: Text.PlainText
            width: saveErrorDialog.availableWidth
            text: App.settings ? App.settings.saveError : ""
            wrapMode: Text.WordWrap
        }
    }
}
