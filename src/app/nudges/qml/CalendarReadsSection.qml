// The Calendar tab's "What Nolt reads, and why": a fixed account of what Nolt reads from
// calendars and where it goes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    spacing: 6

    SettingsHeading { text: "What Nolt reads, and why" }
    Repeater {
        model: [
            "Titles and times, to name meetings and list today's.",
            "Invitees' names and addresses, to suggest who is speaking. Only names are used as spelling hints for "
                + "transcription and notes; addresses are never sent to an AI provider.",
            "Video-call links, to offer notes when a call starts and to tell a browser meeting from any other tab "
                + "using the microphone.",
            "Nothing else. Nolt never changes your calendar and never reads contacts, mail or your organization's "
                + "directory."
        ]
        delegate: Label {
            textFormat: Text.PlainText
            required property string modelData

            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            text: "\u2022 " + modelData
            Accessible.name: modelData
        }
    }
    Label {
        Layout.fillWidth: true
        Layout.topMargin: 4
        wrapMode: Text.WordWrap
        font.weight: Font.DemiBold
        text: "Nolt reads your events on this computer. Your recordings are never sent to Google or Microsoft."
    }
    SettingsCaption {
        text: "Sign-ins are kept in your desktop's keyring and stay on this computer; disconnecting deletes them. "
              + "There's no Nolt server in between. If you write notes with a cloud AI provider, the names above go to "
              + "that provider with the transcript."
    }
}
