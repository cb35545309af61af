// A meeting's detail: the demo banner of a demo meeting, the header, the status bar (on top while this meeting records, else in
// the notice band), the band of notices capped in height, the notes and transcript columns
// side by side, and the footer. The window's detail column shows it for `meetingID`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Nolt

Item {
    id: pane
    property string meetingID: ""
    readonly property MeetingDetailFacade detail: App.meetingDetail
    readonly property detailLayoutValue layoutInfo: pane.detail.layout
    // The meeting is being recorded with a live transcript: its panel takes the transcript's place.
    readonly property bool showsLive: pane.detail.live !== null && pane.detail.live.shown

    objectName: "meetingDetailPane"
    onMeetingIDChanged: {
        pane.closePopups(pane)
        pane.detail.meetingID = pane.meetingID
    }
    Component.onCompleted: pane.detail.meetingID = pane.meetingID

    // Closes the menus and lists open under `object`. They belong to the meeting shown: another
    // meeting can be chosen by keyboard or by a screen reader, and no click outside closes them.
    function closePopups(object) {
        if (!object) return
        // The templates' types: every style's menus, lists and popups derive from them.
        if (object instanceof T.Popup) {
            object.close()
            return
        }
        if (object instanceof T.ComboBox) object.popup.close()
        const data = object.data
        if (!data) return
        for (let i = 0; i < data.length; ++i) pane.closePopups(data[i])
    }

    Label {
        anchors.centerIn: parent
        visible: !pane.detail.exists
        text: "No meeting selected"
        color: DetailTheme.secondaryText
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
        visible: pane.detail.exists

        Loader {
            active: pane.detail.demoTour !== null && pane.detail.demoTour.banner
            visible: active
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            sourceComponent: DemoBanner {}
        }

        MeetingHeaderView {
            Layout.fillWidth: true
        }

        // The status bar is made in one place at a time: on top while recording, else in the band.
        Loader {
            active: pane.layoutInfo.statusBarOnTop
            visible: active
            sourceComponent: statusBar
            Layout.fillWidth: true
        }

        CappedHeightScroll {
            id: band
            objectName: "noticeBand"
            cap: pane.layoutInfo.bandCap
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight

            NoticeRow {
                width: band.clearWidth
                visible: pane.layoutInfo.storageError !== ""
                text: pane.layoutInfo.storageError
                symbol: "\u26A0"
                tone: DetailTheme.problem
                actionText: "Retry save"
                onActioned: pane.detail.retrySave()
            }
            NoticeRow {
                width: band.clearWidth
                visible: pane.layoutInfo.unsaved !== ""
                text: pane.layoutInfo.unsaved
                symbol: "\u26A0"
                tone: DetailTheme.problem
            }
            NoticeRow {
                width: band.clearWidth
                visible: pane.layoutInfo.recoveryNotice !== ""
                text: pane.layoutInfo.recoveryNotice
                symbol: "\u21BB"
                tone: DetailTheme.secondaryText
                actionText: "Dismiss"
                onActioned: pane.detail.dismissRecoveryNotice()
            }
            Loader {
                width: band.clearWidth
                active: !pane.layoutInfo.statusBarOnTop
                visible: active
                sourceComponent: statusBar
            }
            RecordingBlock {
                width: band.clearWidth
                visible: pane.layoutInfo.showsRecordingBlock
            }
            DetailReceiptCard {
                width: band.clearWidth
                visible: !pane.layoutInfo.showsRecordingBlock && pane.layoutInfo.hasReceipt
                receipt: pane.layoutInfo.receipt
                receiptKey: pane.layoutInfo.receiptKey
            }
        }

        SplitView {
            objectName: "workingArea"
            orientation: Qt.Horizontal
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: pane.layoutInfo.workingMinimumHeight

            // Each column keeps clear of the divider between them.
            Item {
                SplitView.minimumWidth: 300
                SplitView.preferredWidth: pane.width * 0.5
                // Alone, the notes take the whole width.
                SplitView.fillWidth: !pane.detail.showTranscript && !pane.showsLive
                // Where the column is shorter than the tour, the tabs, the note's least room and
                // the materials, it scrolls: on a laptop they would otherwise run past its end.
                FocusScrollView {
                    id: notesScroll
                    objectName: "notesScroll"
                    anchors.fill: parent
                    anchors.rightMargin: 12
                    contentWidth: availableWidth
                    NotesWorkspaceView {
                        width: notesScroll.availableWidth
                        height: Math.max(notesScroll.availableHeight, implicitHeight)
                    }
                }
            }
            Item {
                objectName: "transcriptColumn"
                visible: pane.detail.showTranscript || pane.showsLive
                SplitView.minimumWidth: 300
                SplitView.fillWidth: pane.detail.showTranscript || pane.showsLive
                TranscriptPaneView {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    visible: !pane.showsLive
                }
                // Scrolls as the notes column does where the recording's block leaves it less
                // than its controls and the passages' least room: else it runs past the footer.
                FocusScrollView {
                    id: liveScroll
                    objectName: "liveScroll"
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    visible: pane.showsLive
                    contentWidth: availableWidth
                    Loader {
                        // Clear of the scroll bar, which is drawn over the view's edge.
                        width: liveScroll.availableWidth - liveScroll.ScrollBar.vertical.width
                        height: Math.max(liveScroll.availableHeight, implicitHeight)
                        active: pane.showsLive
                        sourceComponent: LiveTranscriptPanel {}
                    }
                }
            }
        }

        // Its parts wrap onto another line where the pane is narrow: at one line's width it
        // would widen the whole column past the window, the header's buttons with it.
        Flow {
            objectName: "footer"
            spacing: 6
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
            // Drawn beside the saved mark; the mark's text says the same to a screen reader.
            Label {
                objectName: "footerSymbol"
                textFormat: Text.PlainText
                text: pane.layoutInfo.footerSymbol
                font.pixelSize: DetailTheme.captionSize
                color: DetailTheme.secondaryText
                Accessible.ignored: true
            }
            Repeater {
                model: pane.layoutInfo.footer
                delegate: Label {
                    textFormat: Text.PlainText
                    required property string modelData
                    text: modelData
                    font.pixelSize: DetailTheme.captionSize
                    color: DetailTheme.secondaryText
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "costLine"
                visible: text !== ""
                text: pane.layoutInfo.costLine
                font.pixelSize: DetailTheme.captionSize
                color: DetailTheme.secondaryText
                ToolTip.visible: costHover.hovered
                ToolTip.text: pane.layoutInfo.costHelp
                HoverHandler { id: costHover }
            }
        }
    }

    Component {
        id: statusBar
        StatusBarCard {}
    }
}
