// The API key panel: the provider picker, the password field with its check button, the key
// state's sentence, the format warning, the key page link with "Save anyway" and "Remove key",
// the keyring failure, the notes model (with its id and prices once the provider writes), the
// optional transcription with its upload question, and the monthly budget (left out where the
// window already holds that setting). Texts, enabling and state come from the panel's face; the
// field never shows a stored key.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: panel

    property APIKeyPanelFacade keys: null
    property bool budgetShown: true

    spacing: 8
    Component.onCompleted: if (keys) keys.shown()
    onKeysChanged: if (keys) keys.shown()

    SegmentRow {
        Layout.fillWidth: true
        titles: panel.keys ? panel.keys.providers : []
        currentIndex: panel.keys ? panel.keys.providerIndex : 0
        Accessible.name: "Provider"
        onChosen: (index) => panel.keys.providerIndex = index
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        TextField {
            id: keyField
            Layout.fillWidth: true
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            text: panel.keys ? panel.keys.fieldText : ""
            placeholderText: panel.keys ? panel.keys.fieldPrompt : ""
            onTextEdited: panel.keys.edit(text)
            onAccepted: panel.keys.check()
            SecretFieldAccessible {
                name: panel.keys ? panel.keys.fieldLabel : ""
            }
        }
        Button {
            text: panel.keys ? panel.keys.checkTitle : ""
            enabled: panel.keys !== null && panel.keys.checkEnabled
            Accessible.name: text
            onClicked: panel.keys.check()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        BusyIndicator {
            visible: panel.keys !== null && panel.keys.stateSymbol === "progress"
            running: visible
            implicitWidth: 16
            implicitHeight: 16
        }
        SymbolImage {
            visible: panel.keys !== null && panel.keys.stateSymbol !== "progress"
            symbol: !panel.keys ? "" : panel.keys.stateSymbol === "key" ? "lock"
                  : panel.keys.stateSymbol === "good" ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
            size: 14
            color: !panel.keys || panel.keys.stateSymbol === "key" ? palette.windowText
                 : panel.keys.stateSymbol === "good" ? AISetupPalette.confirmed : AISetupPalette.caution
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: panel.keys ? panel.keys.stateMessage : ""
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: panel.keys && panel.keys.stateGood ? AISetupPalette.confirmed : palette.windowText
            opacity: panel.keys && panel.keys.stateGood ? 1 : 0.7
        }
    }

    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: panel.keys ? panel.keys.formatWarning : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: AISetupPalette.caution
    }

    RowLayout {
        spacing: 10
        LinkButton {
            text: panel.keys ? panel.keys.keyPageTitle : ""
            onClicked: panel.keys.openKeyPage()
        }
        Button {
            visible: panel.keys !== null && panel.keys.saveAnywayShown
            text: "Save anyway"
            Accessible.name: text
            onClicked: panel.keys.saveAnyway()
        }
        LinkButton {
            visible: panel.keys !== null && panel.keys.removeShown
            text: "Remove key"
            onClicked: panel.keys.remove()
        }
    }

    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: panel.keys ? panel.keys.endpointNote : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: AISetupPalette.caution
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: panel.keys ? panel.keys.keyError : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: AISetupPalette.caution
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
    }

    RowLayout {
        Layout.fillWidth: true
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                textFormat: Text.PlainText
                text: panel.keys ? panel.keys.notesModelLine : ""
                font.weight: Font.Medium
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: panel.keys ? panel.keys.why : ""
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                opacity: 0.7
            }
        }
        Label {
            visible: panel.keys !== null && panel.keys.inUse
            text: "Writing your notes"
            font.pixelSize: 11
            color: AISetupPalette.confirmed
        }
        Button {
            visible: panel.keys !== null && !panel.keys.inUse
            text: panel.keys ? panel.keys.useTitle : ""
            highlighted: true
            enabled: panel.keys !== null && panel.keys.keyUsable
            Accessible.name: text
            onClicked: panel.keys.useForNotes()
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: panel.keys !== null && panel.keys.inUse
        spacing: 6
        CheckBox {
            id: advanced
            text: "Advanced: model ID and prices"
            checked: false
            Accessible.name: text
        }
        GridLayout {
            visible: advanced.checked
            columns: 2
            Label { text: "Model ID" }
            TextField {
                Layout.fillWidth: true
                text: panel.keys ? panel.keys.modelID : ""
                Accessible.name: "Model ID"
                onTextEdited: panel.keys.setModelID(text)
            }
            Label { text: "Input $ / 1M tokens" }
            TextField {
                id: inputPrice
                text: panel.keys ? Number(panel.keys.inputPrice).toLocaleString(Qt.locale(), "f", 4) : ""
                validator: DoubleValidator { decimals: 4 }
                Accessible.name: "Input $ / 1M tokens"
                onEditingFinished: panel.keys.setPrices(Number.fromLocaleString(Qt.locale(), text || "0"),
                                                        panel.keys.outputPrice)
            }
            Label { text: "Output $ / 1M tokens" }
            TextField {
                text: panel.keys ? Number(panel.keys.outputPrice).toLocaleString(Qt.locale(), "f", 4) : ""
                validator: DoubleValidator { decimals: 4 }
                Accessible.name: "Output $ / 1M tokens"
                onEditingFinished: panel.keys.setPrices(panel.keys.inputPrice,
                                                        Number.fromLocaleString(Qt.locale(), text || "0"))
            }
        }
        Label {
            visible: advanced.checked
            Layout.fillWidth: true
            text: "Enter your provider's current rates so Nolt can estimate cost and enforce your budget."
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: panel.keys !== null && panel.keys.transcriptionShown
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                text: "Transcription (optional)"
                font.weight: Font.Medium
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: panel.keys ? panel.keys.transcriptionDetail : ""
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                color: panel.keys && panel.keys.transcribesNow ? AISetupPalette.caution : palette.windowText
            }
        }
        Button {
            text: panel.keys ? panel.keys.transcribeTitle : ""
            enabled: panel.keys !== null && (panel.keys.transcribesNow || panel.keys.keyUsable)
            Accessible.name: text
            onClicked: {
                if (panel.keys.transcribesNow)
                    panel.keys.transcribeOnThisComputer()
                else
                    uploadQuestion.open()
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: panel.budgetShown
        spacing: 6
        Label { text: "Monthly budget" }
        TextField {
            id: budget
            implicitWidth: 80
            text: panel.keys ? panel.keys.budgetText : ""
            placeholderText: "No limit"
            Accessible.name: "Monthly budget in US dollars"
            onAccepted: panel.keys.saveBudget(text)
        }
        Label {
            text: "US$"
            opacity: 0.7
        }
        Button {
            text: "Set"
            Accessible.name: text
            onClicked: panel.keys.saveBudget(budget.text)
        }
        Label {
            Layout.fillWidth: true
            text: "Nolt asks before a paid call once you reach it."
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
        }
    }

    Sheet {
        id: uploadQuestion
        title: panel.keys ? panel.keys.uploadTitle : ""
        modal: true
        anchors.centerIn: Overlay.overlay
        width: uploadQuestion.fittedWidth(420)
        ColumnLayout {
            width: parent.width
            spacing: 12
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: panel.keys ? panel.keys.uploadMessage : ""
                wrapMode: Text.WordWrap
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Button {
                    text: "Keep audio on this computer"
                    Accessible.name: text
                    onClicked: uploadQuestion.reject()
                }
                Button {
                    text: panel.keys ? panel.keys.uploadConfirm : ""
                    highlighted: true
                    Accessible.name: text
                    onClicked: uploadQuestion.accept()
                }
            }
        }
        onAccepted: panel.keys.transcribeWithProvider()
    }
}
