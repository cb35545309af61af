// The Settings window's content: a tab bar of the tabs that have something in them, and the
// chosen tab's page. AI & cost holds the AI chooser; Privacy holds the usage-count choice; Help
// holds the update section while an update wrapper exists. showTab() brings a tab forward. Everything comes from App.settings. Tabs are reached with the
// keyboard (Tab, then the arrow keys).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: view

    readonly property var tabs: App.settings ? App.settings.tabs : []
    // The pages in their fixed order; a page whose tab is not shown is not made.
    readonly property var pages: ["aiCost", "privacy", "help"]

    function showTab(name) {
        const index = view.tabs.indexOf(name)
        if (index >= 0) bar.currentIndex = index
    }

    padding: 0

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
                    required property string modelData
                    text: App.settings ? App.settings.tabTitle(modelData) : ""
                    width: implicitWidth + 24
                    Accessible.name: text
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: view.pages.indexOf(view.tabs[bar.currentIndex])

            ScrollView {
                id: aiCostPage
                contentWidth: availableWidth
                clip: true
                Loader {
                    width: aiCostPage.availableWidth
                    active: view.tabs.indexOf("aiCost") >= 0
                    sourceComponent: AICostSettingsTab {
                        setup: App.settings ? App.settings.aiSetup : null
                        padding: 20
                    }
                }
            }

            ScrollView {
                id: privacyPage
                contentWidth: availableWidth
                clip: true
                Loader {
                    width: privacyPage.availableWidth
                    active: view.tabs.indexOf("privacy") >= 0
                    sourceComponent: PrivacySettingsTab {
                        privacy: App.settings ? App.settings.privacy : null
                        padding: 20
                    }
                }
            }

            ScrollView {
                id: helpPage
                contentWidth: availableWidth
                clip: true
                Loader {
                    width: helpPage.availableWidth
                    active: view.tabs.indexOf("help") >= 0
                    sourceComponent: Pane {
                        padding: 20
                        UpdateSettingsSection {
                            width: parent.width
                            updates: App.settings ? App.settings.updates : null
                        }
                    }
                }
            }
        }
    }
}
