// The statement review sheet over the main window, open while the window asks for it: the
// header with its counter, progress and "Done"; then the statement under review with its hints,
// the playback bar and the passage to play, and the controls; or, once every statement is
// decided, the summary with the recap to copy. Texts and enabling come from App.claimReview.
// Plain keys act as the controls do (Space, Return, arrows, N, E, K, R); Escape closes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    readonly property ClaimReviewFacade review: App.claimReview

    objectName: "claimReviewSheet"
    visible: sheet.review !== null && sheet.review.open
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 0
    width: sheet.fittedWidth(720)
    height: sheet.fittedHeight(560)
    onOpened: keys.forceActiveFocus()

    Item {
        id: keys
        anchors.fill: parent
        focus: true

        Keys.onPressed: (event) => {
            const review = sheet.review
            if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier) return
            if (event.key === Qt.Key_Escape) { review.done(); event.accepted = true; return }
            if (review.editing) return
            if (review.complete) {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) { review.copyRecap(); event.accepted = true }
                return
            }
            if (review.choosingUnsupported) {
                if (event.key === Qt.Key_K) { review.markNotSupported(false); event.accepted = true }
                if (event.key === Qt.Key_R) { review.markNotSupported(true); event.accepted = true }
                return
            }
            switch (event.key) {
            case Qt.Key_Space: if (review.hasPassage) review.playPassage(); break
            case Qt.Key_Return:
            case Qt.Key_Enter: if (review.canConfirm) review.confirm(); break
            case Qt.Key_Right: review.skip(); break
            case Qt.Key_Left: if (review.canGoBack) review.goBack(); break
            case Qt.Key_N: review.chooseNotSupported(true); break
            case Qt.Key_E: review.startEdit(); break
            default: return
            }
            event.accepted = true
        }

        ColumnLayout {
            objectName: "claimReview"
            anchors.fill: parent
            spacing: 0

            ColumnLayout {
                spacing: 10
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 16
                Layout.bottomMargin: 16

                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.review.title
                        font.family: "serif"
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        textFormat: Text.PlainText
                        visible: text !== ""
                        text: sheet.review.counter
                        color: palette.placeholderText
                    }
                    Button {
                        objectName: "claimReviewDone"
                        text: "Done"
                        onClicked: sheet.review.done()
                    }
                }
                ProgressBar {
                    value: sheet.review.progress
                    Accessible.name: sheet.review.progressName
                    Layout.fillWidth: true
                }
            }

            Rectangle { color: palette.mid; height: 1; Layout.fillWidth: true }

            FocusScrollView {
                id: scroll
                clip: true
                contentWidth: availableWidth
                Layout.fillWidth: true
                Layout.fillHeight: true

                ColumnLayout {
                    width: scroll.availableWidth - 48
                    x: 24
                    y: 24
                    spacing: 16

                    ClaimReviewItem {
                        visible: sheet.review.hasMeeting && !sheet.review.complete
                        onEditFinished: keys.forceActiveFocus()
                        Layout.fillWidth: true
                    }
                    ClaimReviewSummary {
                        visible: sheet.review.hasMeeting && sheet.review.complete
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
}
