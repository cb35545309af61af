// The Assistant tab's first section: what an AI assistant can do with the library, and the
// button that opens the setup sheet over the Settings window.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property AssistantSettingsFacade assistant: null

    spacing: 6

    Label {
        text: "Use with your AI assistant"
        font.bold: true
        font.pixelSize: 15
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Label {
        Layout.fillWidth: true
        text: "Ask Claude, Codex or Cursor about your meetings with the plan you already pay for. Your assistant can always read: it searches meetings, reads notes and transcripts, and sees which statements a person confirmed. Demo meetings are never shared."
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }
    Button {
        text: "Set up your AI assistant\u2026"
        Accessible.name: text
        onClicked: sheet.open()
    }
    AssistantSetupSheet {
        id: sheet
        setup: section.assistant ? section.assistant.setup : null
    }
}
