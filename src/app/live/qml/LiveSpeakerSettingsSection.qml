// The Recording tab's "Live speaker guesses": the switch in its full form, applied at once
// (nothing waits for "Save settings"), disabled where this computer runs no live transcript.
import QtQuick
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    objectName: "liveSpeakerSettingsSection"
    readonly property LiveSpeakerControlsFacade speakers: App.settings ? App.settings.liveSpeakers : null
    visible: speakers !== null
    spacing: 6

    SettingsHeading {
        Layout.topMargin: 10
        text: "Live speaker guesses"
    }
    LiveSpeakerControls {
        Layout.fillWidth: true
        speakers: section.speakers
        compact: false
        enabled: section.speakers !== null && section.speakers.available
    }
    SettingsCaption {
        text: "Experimental and off by default. Requires the live transcript on this computer. Guesses use Nolt's own voice clustering on the call audio, or on the microphone when Another device is selected. Supports up to four voices; quiet, similar, or overlapping voices may be wrong. This preference applies immediately on this computer."
    }
}
