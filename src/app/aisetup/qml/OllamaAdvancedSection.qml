// The AI & cost tab's "Ollama (advanced)" section: the button that opens the local Ollama
// service's setup sheet over the Settings window, and what that guided setup does.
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
    Button {
        text: "Set up Ollama and download a model"
        Accessible.name: text
        onClicked: sheet.open()
    }
    Label {
        Layout.fillWidth: true
        text: "Guided setup checks the local service, downloads a model into your user profile, and lets you choose it "
              + "for notes or transcription. No Nolt account or AI API key is needed."
        wrapMode: Text.WordWrap
        opacity: 0.7
    }
    OllamaSetupSheet {
        id: sheet
        setup: section.setup
    }
}
