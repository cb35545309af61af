// The recording tab: the transcription engine with its model, language, price and caption (with
// whisper.cpp, the spelling helper's row, whose switch edits the draft and whose download starts
// at once); the
// system audio capture with echo reduction and the recording setup; the live speaker guesses
// (their own section, applied at once); the personal vocabulary; last,
// the import of recordings (the import center's own section).
// Everything edits the draft through App.settings.recording; "Save settings" stores it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    readonly property RecordingSettingsFacade recording: App.settings ? App.settings.recording : null

    ColumnLayout {
        width: tab.availableWidth
        spacing: 10
        visible: tab.recording !== null

        SettingsHeading { text: tab.recording ? tab.recording.engineHeading : "" }
        SettingsPicker {
            Layout.fillWidth: true
            label: tab.recording ? tab.recording.providerLabel : ""
            options: tab.recording ? tab.recording.engines : []
            index: tab.recording ? tab.recording.engineIndex : -1
            onChosen: (at) => tab.recording.engineIndex = at
        }
        SettingsPicker {
            Layout.fillWidth: true
            visible: tab.recording !== null && tab.recording.modelKind === "whisper"
            label: tab.recording ? tab.recording.modelLabel : ""
            options: tab.recording ? tab.recording.whisperModels : []
            index: tab.recording ? tab.recording.whisperModelIndex : -1
            onChosen: (at) => tab.recording.whisperModelIndex = at
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            visible: tab.recording !== null && tab.recording.modelKind === "field"
            Label {
                textFormat: Text.PlainText
                text: tab.recording ? tab.recording.modelIDLabel : ""
                Layout.preferredWidth: 150
            }
            TextField {
                Layout.fillWidth: true
                text: tab.recording ? tab.recording.modelID : ""
                Accessible.name: tab.recording ? tab.recording.modelIDLabel : ""
                onTextEdited: tab.recording.modelID = text
            }
        }
        SettingsPicker {
            Layout.fillWidth: true
            visible: tab.recording !== null && tab.recording.languages.length > 0
            label: tab.recording ? tab.recording.languageLabel : ""
            options: tab.recording ? tab.recording.languages : []
            index: tab.recording ? tab.recording.languageIndex : -1
            onChosen: (at) => tab.recording.languageIndex = at
        }
        SettingsCaption { text: tab.recording ? tab.recording.languageHelp : "" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            visible: tab.recording !== null && tab.recording.priced
            Label {
                textFormat: Text.PlainText
                text: tab.recording ? tab.recording.priceLabel : ""
                Layout.preferredWidth: 150
            }
            TextField {
                Layout.preferredWidth: 120
                text: tab.recording ? tab.recording.priceText : ""
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: tab.recording ? tab.recording.priceLabel : ""
                onEditingFinished: tab.recording.priceText = text
            }
        }
        SettingsCaption { text: tab.recording ? tab.recording.engineCaption : "" }
        SpellingHelperRowView {
            Layout.fillWidth: true
            visible: helper !== null && helper.shown
            helper: App.settings ? App.settings.spellingHelper : null
        }

        SettingsHeading {
            Layout.topMargin: 10
            text: tab.recording ? tab.recording.systemAudioHeading : ""
        }
        SettingsPicker {
            Layout.fillWidth: true
            label: tab.recording ? tab.recording.systemAudioHeading : ""
            options: tab.recording ? tab.recording.systemAudioEngines : []
            index: tab.recording ? tab.recording.systemAudioIndex : -1
            onChosen: (at) => tab.recording.systemAudioIndex = at
        }
        SettingsCaption { text: tab.recording ? tab.recording.systemAudioCaption : "" }
        Switch {
            text: tab.recording ? tab.recording.reduceEchoTitle : ""
            checked: tab.recording !== null && tab.recording.reduceEcho
            AccessibleClick {}
            Accessible.name: text
            onToggled: tab.recording.reduceEcho = checked
        }
        SettingsCaption { text: tab.recording ? tab.recording.echoCaption : "" }
        RecordingIndicatorSection { Layout.fillWidth: true }
        RecordingSetupButton {}

        LiveSpeakerSettingsSection { Layout.fillWidth: true }

        SpeakerEngineSection {
            Layout.fillWidth: true
        }

        SettingsHeading {
            Layout.topMargin: 10
            text: tab.recording ? tab.recording.vocabularyHeading : ""
        }
        FocusScrollView {
            id: vocabularyScroll
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            // The editor's frame: a text area inside a scroll view draws none of its own.
            background: Rectangle {
                color: vocabularyScroll.palette.base
                border.color: vocabularyScroll.activeFocus || vocabularyText.activeFocus
                              ? vocabularyScroll.palette.highlight : vocabularyScroll.palette.mid
                radius: 2
            }
            FocusTextArea {
                id: vocabularyText
                text: tab.recording ? tab.recording.vocabulary : ""
                wrapMode: TextEdit.NoWrap
                Accessible.name: tab.recording ? tab.recording.vocabularyLabel : ""
                onTextChanged: if (tab.recording && text !== tab.recording.vocabulary) tab.recording.vocabulary = text
            }
        }
        SettingsCaption { text: tab.recording ? tab.recording.vocabularyCaption : "" }

        ImportSettingsSection { Layout.fillWidth: true }
    }
}
