// The Settings window's AI & cost tab: "Choose how Nolt's AI works" over the full AI chooser
// with its boundary card and its footer, the system speech model's row while that engine is
// chosen, the AI health check, the "AI cost" section, then the advanced sections that edit the window's draft: the
// notes writer, the comparison model, the local Ollama service's setup and the subscription
// tools' paths. Each time the tab is shown it scrolls back to its top, the chooser's header, once
// the window has laid it out.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20
    property AISetupFacade setup: App.settings ? App.settings.aiSetup : null
    property AICostAdvancedFacade advanced: App.settings ? App.settings.aiAdvanced : null

    onVisibleChanged: if (visible) toTop.restart()
    Component.onCompleted: if (visible) toTop.restart()

    Timer {
        id: toTop
        interval: 150
        onTriggered: {
            for (let item = tab.parent; item; item = item.parent) {
                if (item instanceof Flickable) {
                    item.contentY = 0
                    return
                }
            }
        }
    }

    ColumnLayout {
        width: tab.availableWidth
        spacing: 20

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            Label {
                textFormat: Text.PlainText
                visible: tab.advanced !== null
                text: tab.advanced ? tab.advanced.chooserHeader : ""
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            AIChooserView {
                Layout.fillWidth: true
                setup: tab.setup
                compact: false
                // The "AI cost" section below holds the budget, on the draft "Save settings" stores.
                keyBudgetShown: false
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: tab.advanced !== null
                text: tab.advanced ? tab.advanced.chooserFooter : ""
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                opacity: 0.7
            }
        }
        SystemSpeechModelRow {
            Layout.fillWidth: true
            speech: tab.setup ? tab.setup.speechModelRow : null
        }
        AIHealthView {
            Layout.fillWidth: true
            setup: tab.setup
        }
        CostSettingsSection {
            Layout.fillWidth: true
            visible: cost !== null
            cost: App.settings ? App.settings.cost : null
        }
        AdvancedModelSection {
            Layout.fillWidth: true
            visible: tab.advanced !== null
            choice: tab.advanced ? tab.advanced.writer : null
            texts: tab.advanced
        }
        AdvancedModelSection {
            Layout.fillWidth: true
            visible: tab.advanced !== null
            choice: tab.advanced ? tab.advanced.comparison : null
            texts: tab.advanced
        }
        OllamaAdvancedSection {
            Layout.fillWidth: true
            visible: setup !== null
            setup: App.settings ? App.settings.ollamaSetup : null
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: tab.advanced !== null
            spacing: 6
            Label {
                textFormat: Text.PlainText
                text: tab.advanced ? tab.advanced.pathsTitle : ""
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 10
                Label { textFormat: Text.PlainText; text: tab.advanced ? tab.advanced.claudePathLabel : "" }
                TextField {
                    Layout.fillWidth: true
                    text: tab.advanced ? tab.advanced.claudePath : ""
                    Accessible.name: tab.advanced ? tab.advanced.claudePathLabel : ""
                    onTextEdited: tab.advanced.claudePath = text
                }
                Label { textFormat: Text.PlainText; text: tab.advanced ? tab.advanced.codexPathLabel : "" }
                TextField {
                    Layout.fillWidth: true
                    text: tab.advanced ? tab.advanced.codexPath : ""
                    Accessible.name: tab.advanced ? tab.advanced.codexPathLabel : ""
                    onTextEdited: tab.advanced.codexPath = text
                }
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: tab.advanced ? tab.advanced.pathsCaption : ""
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                opacity: 0.7
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: tab.advanced ? tab.advanced.codexWarning : ""
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                color: AISetupPalette.caution
            }
        }
    }
}
