// Today's calendar meetings on the home screen under "TODAY": the refresh spinner, why the list
// may be out of date with Retry, one row per meeting (its time, a join link, Prep and Start
// notes, or "Recording" while its notes record), the count of later ones or why there is none.
// Shows nothing while no calendar is connected.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    readonly property UpcomingMeetingsFacade upcoming: App.home.upcoming

    visible: upcoming.shown
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: "TODAY"
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 1.2
            opacity: 0.7
            Accessible.role: Accessible.Heading
        }
        Item { Layout.fillWidth: true }
        BusyIndicator { visible: section.upcoming.refreshing; running: visible; implicitWidth: 16; implicitHeight: 16 }
    }

    RowLayout {
        visible: section.upcoming.problem !== ""
        spacing: 6
        SymbolImage { symbol: "exclamationmark.triangle.fill"; color: colors.caution; size: 12 }
        Label { textFormat: Text.PlainText; text: section.upcoming.problem; color: colors.caution; font.pixelSize: 11 }
        Button {
            text: "Retry"
            enabled: !section.upcoming.refreshing
            Accessible.name: text
            ToolTip.visible: hovered
            ToolTip.text: section.upcoming.retryHelp
            onClicked: section.upcoming.retry()
        }
    }

    Repeater {
        model: section.upcoming.rows
        EventRow {}
    }

    Label {
        textFormat: Text.PlainText
        visible: section.upcoming.more !== ""
        text: section.upcoming.more
        font.pixelSize: 11
        opacity: 0.7
    }
    Label {
        textFormat: Text.PlainText
        visible: section.upcoming.empty !== ""
        text: section.upcoming.empty
        font.pixelSize: 12
        opacity: 0.7
    }

    Rectangle { Layout.fillWidth: true; Layout.topMargin: 4; height: 1; color: Qt.rgba(0, 0, 0, 0.12) }

    NoltColors { id: colors }

    // One meeting of today: its title, its time, and what can be done with it.
    component EventRow: ColumnLayout {
        id: row

        required property string eventKey
        required property string title
        required property string span
        required property bool started
        required property string joinName
        required property bool recording
        required property bool startEnabled
        required property string startHelp

        spacing: 3
        Layout.fillWidth: true
        Accessible.role: Accessible.Grouping
        Accessible.name: App.isolated(title) + ", " + span

        Label { text: row.title; textFormat: Text.PlainText; font.weight: Font.DemiBold; elide: Text.ElideRight; Layout.fillWidth: true }
        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            Label { textFormat: Text.PlainText; text: row.span; font.pixelSize: 11; color: row.started ? colors.plum : palette.windowText; opacity: row.started ? 1 : 0.7 }
            SymbolButton {
                visible: row.joinName !== ""
                symbol: "video"
                flat: true
                display: AbstractButton.IconOnly
                text: "Join on %1".arg(row.joinName)
                ToolTip.visible: hovered
                ToolTip.text: "Join on %1 (opens the link; Nolt doesn't record until you start notes)".arg(row.joinName)
                onClicked: App.home.upcoming.join(row.eventKey)
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            Label { visible: row.recording; text: "Recording"; color: colors.recording; font.pixelSize: 11 }
            Button {
                visible: !row.recording
                text: "Prep"
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.text: "Review related meetings and open a draft"
                onClicked: App.home.upcoming.prepare(row.eventKey)
            }
            Button {
                visible: !row.recording
                text: "Start notes"
                enabled: row.startEnabled
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.text: row.startHelp
                onClicked: App.home.upcoming.startNotes(row.eventKey)
            }
        }

        NoltColors { id: colors }
    }
}
