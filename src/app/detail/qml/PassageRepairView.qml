// The passage repair sheet over the main window, open while the window asks to repair a
// passage: the stored wording and its earlier wordings, play and a retry of a chosen stretch
// with a chosen engine and language, the new recognition, the replacement text, a term and a
// misheard phrase to teach, and "Accept correction". Texts, notes and enabling come from
// App.passageRepair.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    readonly property PassageRepairFacade repair: App.passageRepair

    objectName: "passageRepairSheet"
    visible: sheet.repair.open
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 20
    contentWidth: 610

    // The one child: the popup takes its size.
    ColumnLayout {
        objectName: "passageRepair"
        spacing: 12
        width: parent.width

        RowLayout {
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                text: sheet.repair.title
                font.pixelSize: 20
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "repairDone"
                text: "Done"
                onClicked: sheet.repair.done()
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "repairGone"
            visible: sheet.repair.gone
            text: sheet.repair.goneText
        }

        ColumnLayout {
            visible: !sheet.repair.gone
            spacing: 12
            Layout.fillWidth: true

            Caption { text: "Original recognition"; strong: true }
            TextBox { objectName: "originalText"; text: sheet.repair.originalText }

            // The earlier wordings, collapsed at first.
            ColumnLayout {
                visible: sheet.repair.earlierTitle !== ""
                spacing: 4
                Layout.fillWidth: true
                Button {
                    id: earlier
                    objectName: "earlierWording"
                    flat: true
                    checkable: true
                    text: (checked ? "▾ " : "▸ ") + sheet.repair.earlierTitle
                    Accessible.name: sheet.repair.earlierTitle
                }
                Repeater {
                    model: earlier.checked ? sheet.repair.earlierLines : []
                    TextEdit {
                        required property string modelData
                        text: modelData
                        readOnly: true
                        selectByMouse: true
                        wrapMode: Text.Wrap
                        textFormat: TextEdit.PlainText
                        font.pixelSize: 11
                        Layout.fillWidth: true
                    }
                }
            }

            RowLayout {
                spacing: 8
                Button {
                    objectName: "repairPlay"
                    text: "Play"
                    enabled: sheet.repair.playEnabled
                    onClicked: sheet.repair.play()
                }
                Caption { text: "Audio range (seconds)"; inRow: true }
                RangeField {
                    id: rangeStart
                    objectName: "rangeStart"
                    text: sheet.repair.rangeStart
                    placeholderText: "From second"
                    onEditingFinished: sheet.repair.setRange(rangeStart.text, rangeEnd.text)
                }
                Caption { text: "to"; inRow: true }
                RangeField {
                    id: rangeEnd
                    objectName: "rangeEnd"
                    text: sheet.repair.rangeEnd
                    placeholderText: "To second"
                    onEditingFinished: sheet.repair.setRange(rangeStart.text, rangeEnd.text)
                }
            }

            RowLayout {
                spacing: 8
                ComboBox {
                    objectName: "repairEngine"
                    model: sheet.repair.engines
                    currentIndex: sheet.repair.engineIndex
                    onActivated: (index) => sheet.repair.engineIndex = index
                    Accessible.name: "Engine"
                    Layout.preferredWidth: 190
                }
                ComboBox {
                    objectName: "repairLanguage"
                    model: sheet.repair.languages
                    currentIndex: sheet.repair.languageIndex
                    onActivated: (index) => sheet.repair.languageIndex = index
                    Accessible.name: "Language"
                    Layout.preferredWidth: 170
                }
                Button {
                    objectName: "repairRetry"
                    text: sheet.repair.retryTitle
                    enabled: sheet.repair.retryEnabled
                    onClicked: sheet.repair.retry()
                }
            }

            Caption { visible: text !== ""; text: sheet.repair.downloadNote }
            Caption { visible: text !== ""; text: sheet.repair.offDeviceNote; color: DetailTheme.orange }
            Caption { objectName: "repairError"; visible: text !== ""; text: sheet.repair.error; color: DetailTheme.orange }
            Caption { visible: text !== ""; text: sheet.repair.editedTranscriptNote }

            Caption { visible: sheet.repair.candidate !== ""; text: "New recognition"; strong: true }
            TextBox { objectName: "candidateText"; visible: sheet.repair.candidate !== ""; text: sheet.repair.candidate }

            Caption { text: "Replacement text"; strong: true }
            FocusScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: 85
                FocusTextArea {
                    id: accepted
                    objectName: "replacementText"
                    text: sheet.repair.accepted
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    Accessible.name: "Replacement text"
                    background: Rectangle {
                        radius: 7
                        border.color: DetailTheme.quaternaryFill
                        color: "transparent"
                    }
                    onTextChanged: if (text !== sheet.repair.accepted) sheet.repair.accepted = text
                }
            }
            TextField {
                objectName: "vocabularyTerm"
                text: sheet.repair.vocabularyTerm
                placeholderText: "Optional name or term to remember for future meetings"
                Accessible.name: placeholderText
                onTextEdited: sheet.repair.vocabularyTerm = text
                Layout.fillWidth: true
            }
            TextField {
                objectName: "heardAs"
                text: sheet.repair.heardAs
                placeholderText: "Optional earlier misheard phrase (for later passages)"
                Accessible.name: placeholderText
                onTextEdited: sheet.repair.heardAs = text
                Layout.fillWidth: true
            }
            Caption {
                text: "If you corrected a name or acronym here, enter what recognition heard and the correct spelling above. Later matches appear as suggestions for review."
            }
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Caption {
                    text: "Accepting changes the passage and asks you to reconfirm any note linked to it."
                    Layout.fillWidth: true
                }
                Button {
                    objectName: "acceptCorrection"
                    text: "Accept correction"
                    highlighted: true
                    enabled: sheet.repair.acceptEnabled
                    onClicked: sheet.repair.accept()
                }
            }
        }
    }

    // A caption line of the sheet: secondary, or semibold as a heading of what follows; one
    // inside a row takes only its own width.
    component Caption: Label {
        property bool strong: false
        property bool inRow: false
        font.pixelSize: 11
        font.weight: strong ? Font.DemiBold : Font.Normal
        color: strong ? palette.windowText : DetailTheme.secondaryText
        wrapMode: inRow ? Text.NoWrap : Text.Wrap
        Layout.fillWidth: !inRow
    }

    // The passage's wording, selectable, on a faint box.
    component TextBox: Pane {
        property alias text: shown.text
        padding: 9
        Layout.fillWidth: true
        background: Rectangle { radius: 7; color: DetailTheme.cardFill }
        TextEdit {
            id: shown
            width: parent.width
            readOnly: true
            selectByMouse: true
            wrapMode: Text.Wrap
            textFormat: TextEdit.PlainText
        }
    }

    // A second of the range; both fields are handed over together once one of them is left.
    component RangeField: TextField {
        Layout.preferredWidth: 72
        Accessible.name: placeholderText
    }
}
