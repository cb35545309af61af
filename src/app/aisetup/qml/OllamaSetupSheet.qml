// The "Set up local AI" sheet: get the local Ollama service running, download the recommended
// model through it and choose it for notes or transcription, into the Settings draft. Each
// opening starts from a fresh check; closing stops a running download.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    property OllamaSetupFacade setup: null

    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: sheet.fittedWidth(650)
    height: sheet.fittedHeight(700)
    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: 28

    onOpened: setup.shown()
    onClosed: setup.closed()

    ColumnLayout {
        anchors.fill: parent
        spacing: 20

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 6
                Label {
                    text: "Set up local AI"
                    font.pixelSize: 24
                    font.bold: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Label {
                    text: "Optional \u00b7 Runs on this computer \u00b7 No AI API key"
                    opacity: 0.7
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                text: "Done"
                Accessible.name: text
                onClicked: sheet.close()
            }
        }

        // The steps scroll under the header, which keeps "Done" in sight.
        FocusScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth

            ColumnLayout {
                id: column
                width: scroll.availableWidth - scroll.ScrollBar.vertical.width
                spacing: 20

                GroupBox {
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        spacing: 12
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                textFormat: Text.PlainText
                                text: sheet.setup && sheet.setup.running ? "\u2714" : "\u25cc"
                                color: sheet.setup && sheet.setup.running ? AISetupPalette.confirmed : AISetupPalette.caution
                            }
                            Label {
                                text: "1. Ollama service"
                                font.bold: true
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Item { Layout.fillWidth: true }
                            BusyIndicator {
                                visible: sheet.setup !== null && sheet.setup.checking
                                running: visible
                                implicitWidth: 20
                                implicitHeight: 20
                            }
                            Button {
                                text: "Recheck"
                                Accessible.name: text
                                enabled: sheet.setup !== null && sheet.setup.canRecheck
                                onClicked: sheet.setup.recheck()
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: sheet.setup ? sheet.setup.serviceLine : ""
                            wrapMode: Text.WordWrap
                            opacity: 0.7
                            Accessible.name: text
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: sheet.setup ? sheet.setup.installedLine : ""
                            wrapMode: Text.WordWrap
                            opacity: 0.7
                            Accessible.name: text
                        }
                        Button {
                            text: "Official install instructions"
                            Accessible.name: text
                            onClicked: sheet.setup.openDownloadPage()
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: sheet.setup ? sheet.setup.addressCaption : ""
                            wrapMode: Text.WordWrap
                            font.pixelSize: 11
                            opacity: 0.7
                        }
                    }
                }

                GroupBox {
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        spacing: 12
                        RowLayout {
                            Label {
                                textFormat: Text.PlainText
                                text: sheet.setup && sheet.setup.recommendedReady ? "\u2714" : "\u2193"
                                color: sheet.setup && sheet.setup.recommendedReady ? AISetupPalette.confirmed : AISetupPalette.caution
                            }
                            Label {
                                text: "2. Download a local model"
                                font.bold: true
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "Gemma 4 E2B, quantized \u00b7 about 4.3 GB on disk. It can write notes and accepts audio. A computer with 16 GB of memory or more is a sensible starting point; speed and quality vary by machine."
                            wrapMode: Text.WordWrap
                            opacity: 0.7
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: sheet.setup !== null && sheet.setup.pulling
                            ProgressBar {
                                Layout.fillWidth: true
                                indeterminate: sheet.setup !== null && sheet.setup.pullFraction < 0
                                value: sheet.setup ? Math.max(0, sheet.setup.pullFraction) : 0
                                Accessible.name: "Download progress"
                            }
                            Label {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: sheet.setup ? sheet.setup.pullStatus : ""
                                font.pixelSize: 11
                                opacity: 0.7
                                Accessible.name: text
                            }
                            Button {
                                text: "Cancel download"
                                Accessible.name: text
                                onClicked: sheet.setup.cancelDownload()
                            }
                        }
                        Label {
                            visible: sheet.setup !== null && !sheet.setup.pulling && sheet.setup.recommendedReady
                            text: "Downloaded and ready in Ollama."
                            color: AISetupPalette.confirmed
                            Accessible.name: text
                        }
                        Button {
                            visible: sheet.setup !== null && !sheet.setup.pulling && !sheet.setup.recommendedReady
                            text: "Download local model"
                            highlighted: true
                            enabled: sheet.setup !== null && sheet.setup.canDownload
                            Accessible.name: text
                            onClicked: sheet.setup.downloadModel()
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: sheet.setup ? sheet.setup.downloadedModels : ""
                            wrapMode: Text.WordWrap
                            font.pixelSize: 11
                            opacity: 0.7
                            Accessible.name: text
                        }
                    }
                }

                GroupBox {
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        spacing: 12
                        Label {
                            text: "3. Choose where to use it"
                            font.bold: true
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        RowLayout {
                            enabled: sheet.setup !== null && sheet.setup.canChoose
                            Button {
                                text: "Use for meeting notes"
                                Accessible.name: text
                                onClicked: sheet.setup.useForNotes()
                            }
                            Button {
                                text: "Use for transcription"
                                Accessible.name: text
                                onClicked: sheet.setup.useForTranscription()
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: sheet.setup ? sheet.setup.transcriptionCaption : ""
                            wrapMode: Text.WordWrap
                            font.pixelSize: 11
                            opacity: 0.7
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "Save Settings after choosing a provider. Nolt checks that the selected model is downloaded locally and blocks Ollama cloud models before sending meeting content."
                            wrapMode: Text.WordWrap
                            font.pixelSize: 11
                            opacity: 0.7
                        }
                    }
                }

                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: sheet.setup && sheet.setup.notice !== "" ? "\u2714 " + sheet.setup.notice : ""
                    wrapMode: Text.WordWrap
                    color: AISetupPalette.confirmed
                    Accessible.name: sheet.setup ? sheet.setup.notice : ""
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: sheet.setup && sheet.setup.issue !== "" ? "\u26a0 " + sheet.setup.issue : ""
                    wrapMode: Text.WordWrap
                    color: AISetupPalette.caution
                    Accessible.name: sheet.setup ? sheet.setup.issue : ""
                }
            }
        }
    }
}
