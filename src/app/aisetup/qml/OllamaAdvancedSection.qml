// The AI & cost tab's "Ollama (advanced)" section: what the local Ollama service offers and the
// button that opens its setup sheet over the Settings window.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property OllamaSetupFacade setup: null

    spacing: 6

    Label {
        text: "Ollama (advanced)"
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Label {
        Layout.fillWidth: true
        text: "Run a model in the local Ollama service on this computer. Nothing leaves it, and no AI API key is needed."
        wrapMode: Text.WordWrap
        opacity: 0.7
    }
    Button {
        text: "Set up Ollama and download a model"
        Accessible.name: text
        onClicked: sheet.open()
    }
    OllamaSetupSheet {
        id: sheet
        setup: section.setup
    }
}
