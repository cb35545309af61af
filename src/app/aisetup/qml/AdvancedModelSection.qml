// One advanced model section of the AI & cost tab (the notes writer or the comparison model):
// its title, the provider picker, the model id, the token prices where the provider bills by
// the token, and the writer's caption. Each control's accessible name starts with the section's
// title, as both sections hold the same labels. Texts and state come from the section's face.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property AdvancedModelFacade choice: null
    property AICostAdvancedFacade texts: null

    spacing: 6

    Label {
        textFormat: Text.PlainText
        text: section.choice ? section.choice.title : ""
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 10
        rowSpacing: 6

        Label { textFormat: Text.PlainText; text: section.texts ? section.texts.providerLabel : "" }
        ComboBox {
            Layout.fillWidth: true
            model: section.choice ? section.choice.providers : []
            currentIndex: section.choice ? section.choice.providerIndex : -1
            Accessible.name: section.choice && section.texts ? section.choice.title + ": " + section.texts.providerLabel : ""
            onActivated: index => section.choice.providerIndex = index
        }
        Label {
            textFormat: Text.PlainText
            visible: section.choice !== null && section.choice.modelShown
            text: section.texts ? section.texts.modelLabel : ""
        }
        TextField {
            Layout.fillWidth: true
            visible: section.choice !== null && section.choice.modelShown
            text: section.choice ? section.choice.model : ""
            Accessible.name: section.choice && section.texts ? section.choice.title + ": " + section.texts.modelLabel : ""
            onTextEdited: section.choice.model = text
        }
        Label {
            textFormat: Text.PlainText
            visible: section.choice !== null && section.choice.pricesShown
            text: section.texts ? section.texts.inputLabel : ""
        }
        TextField {
            visible: section.choice !== null && section.choice.pricesShown
            text: section.choice ? Number(section.choice.inputPrice).toLocaleString(Qt.locale(), "f", 4) : ""
            validator: DoubleValidator { decimals: 4 }
            Accessible.name: section.choice && section.texts ? section.choice.title + ": " + section.texts.inputLabel : ""
            onEditingFinished: section.choice.inputPrice = Number.fromLocaleString(Qt.locale(), text || "0")
        }
        Label {
            textFormat: Text.PlainText
            visible: section.choice !== null && section.choice.pricesShown
            text: section.texts ? section.texts.outputLabel : ""
        }
        TextField {
            visible: section.choice !== null && section.choice.pricesShown
            text: section.choice ? Number(section.choice.outputPrice).toLocaleString(Qt.locale(), "f", 4) : ""
            validator: DoubleValidator { decimals: 4 }
            Accessible.name: section.choice && section.texts ? section.choice.title + ": " + section.texts.outputLabel : ""
            onEditingFinished: section.choice.outputPrice = Number.fromLocaleString(Qt.locale(), text || "0")
        }
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: section.choice ? section.choice.caption : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }
}
