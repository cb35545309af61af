// The "Send Feedback" window: one column that scrolls, 560 by 740 where the screen has room,
// hidden until the Help menu's "Send Feedback…" or the crash prompt's "Send Report…" asks for it;
// each showing takes fresh system details. Every control is disabled while a report is being sent. Escape or
// Ctrl+W closes it; Return sends.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

FittedWindow {
    id: feedbackWindow

    readonly property var feedback: App.feedback

    title: "Send Feedback"
    wantedWidth: 560
    wantedHeight: 740
    leastWidth: 480
    leastHeight: 400
    visible: false

    onVisibleChanged: {
        if (!feedback) return
        if (visible) feedback.shown()
        else feedback.closed()
    }

    Connections {
        target: feedbackWindow.feedback
        function onOpenRequested() {
            feedbackWindow.show()
            feedbackWindow.raise()
            feedbackWindow.requestActivate()
        }
    }

    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        onActivated: feedbackWindow.close()
    }
    AppShortcuts {}

    FocusScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroller.availableWidth - 40
            x: 20
            y: 20
            spacing: 14
            enabled: feedbackWindow.feedback !== null && !feedbackWindow.feedback.sending

            SegmentRow {
                objectName: "feedbackKind"
                Accessible.name: "Kind"
                titles: feedbackWindow.feedback ? feedbackWindow.feedback.kinds : []
                currentIndex: feedbackWindow.feedback ? feedbackWindow.feedback.kindIndex : 0
                fillsWidth: true
                Layout.fillWidth: true
                onChosen: (index) => feedbackWindow.feedback.kindIndex = index
            }

            ColumnLayout {
                spacing: 6
                Layout.fillWidth: true
                Label {
                    text: "What happened?"
                    font.weight: Font.DemiBold
                    font.pixelSize: 15
                }
                FocusScrollView {
                    Layout.fillWidth: true
                    Layout.minimumHeight: 150
                    Layout.preferredHeight: 180
                    Layout.maximumHeight: 400
                    FocusTextArea {
                        id: messageField
                        objectName: "feedbackMessage"
                        Accessible.name: "Message"
                        Accessible.description: placeholderText
                        placeholderText: feedbackWindow.feedback ? feedbackWindow.feedback.placeholder : ""
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        padding: 6
                        text: feedbackWindow.feedback ? feedbackWindow.feedback.message : ""
                        onTextChanged: if (feedbackWindow.feedback && text !== feedbackWindow.feedback.message) feedbackWindow.feedback.message = text
                        background: Rectangle {
                            color: palette.base
                            radius: 6
                            border.width: 1
                            border.color: palette.mid
                        }
                    }
                }
            }

            TextField {
                objectName: "feedbackReply"
                placeholderText: "Email for a reply (optional)"
                Accessible.name: placeholderText
                ToolTip.visible: hovered
                ToolTip.text: "Leave blank to send without a reply address."
                ToolTip.delay: 600
                text: feedbackWindow.feedback ? feedbackWindow.feedback.replyEmail : ""
                onTextChanged: if (feedbackWindow.feedback && text !== feedbackWindow.feedback.replyEmail) feedbackWindow.feedback.replyEmail = text
                Layout.fillWidth: true
            }

            ColumnLayout {
                visible: feedbackWindow.feedback !== null && feedbackWindow.feedback.hasPassage
                spacing: 6
                Layout.fillWidth: true
                Switch {
                    text: "Include this passage's words in the report"
                    Accessible.name: text
                    font.pixelSize: 11
                    checked: feedbackWindow.feedback ? feedbackWindow.feedback.includePassageText : false
                    AccessibleClick {}
                    onToggled: feedbackWindow.feedback.includePassageText = checked
                }
                Label {
                    textFormat: Text.PlainText
                    visible: text !== ""
                    text: feedbackWindow.feedback ? feedbackWindow.feedback.passageHints : ""
                    font.pixelSize: 11
                    opacity: 0.7
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }

            ColumnLayout {
                spacing: 6
                Layout.fillWidth: true
                Switch {
                    text: "Include system details"
                    Accessible.name: text
                    checked: feedbackWindow.feedback ? feedbackWindow.feedback.includeDetails : true
                    AccessibleClick {}
                    onToggled: feedbackWindow.feedback.includeDetails = checked
                }
                Button {
                    id: detailsToggle
                    visible: feedbackWindow.feedback !== null && feedbackWindow.feedback.includeDetails
                             && feedbackWindow.feedback.systemDetails !== ""
                    text: "Show what's included"
                    checkable: true
                    flat: true
                    Accessible.name: text
                }
                ScrollingTextBox {
                    visible: detailsToggle.visible && detailsToggle.checked
                    accessibleName: "System details"
                    text: feedbackWindow.feedback ? feedbackWindow.feedback.systemDetails : ""
                    pixelSize: 11
                }
            }

            ColumnLayout {
                spacing: 6
                Layout.fillWidth: true
                Switch {
                    text: "Attach diagnostic log"
                    Accessible.name: text
                    checked: feedbackWindow.feedback ? feedbackWindow.feedback.attachLog : true
                    AccessibleClick {}
                    onToggled: feedbackWindow.feedback.attachLog = checked
                }
                Label {
                    visible: feedbackWindow.feedback !== null && feedbackWindow.feedback.attachLog
                    text: "Send feedback includes a Nolt-diagnostics zip when selected. Open Email shows the zip in your file manager for you to attach. It holds the diagnostic log, any crash reports and the system details above."
                    font.pixelSize: 11
                    opacity: 0.7
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Button {
                    id: logToggle
                    text: "Show what's in the log"
                    checkable: true
                    flat: true
                    Accessible.name: text
                    onToggled: if (checked) feedbackWindow.feedback.showLog()
                }
                ScrollingTextBox {
                    visible: logToggle.checked
                    accessibleName: "Log preview"
                    text: feedbackWindow.feedback ? feedbackWindow.feedback.logText : ""
                    pixelSize: 10
                }
                RowLayout {
                    visible: logToggle.checked
                    Layout.fillWidth: true
                    Label {
                        textFormat: Text.PlainText
                        text: feedbackWindow.feedback ? feedbackWindow.feedback.logSummary : ""
                        font.pixelSize: 11
                        opacity: 0.7
                    }
                    Item { Layout.fillWidth: true }
                    LinkButton {
                        text: "Show Log Folder"
                        onClicked: feedbackWindow.feedback.revealLogs()
                    }
                }
            }

            Label {
                textFormat: Text.PlainText
                text: feedbackWindow.feedback ? feedbackWindow.feedback.explanation : ""
                font.pixelSize: 11
                opacity: 0.7
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }

            RowLayout {
                visible: errorLine.text !== ""
                spacing: 6
                Layout.fillWidth: true
                SymbolImage { symbol: "exclamationmark.triangle"; color: colors.attention; Layout.alignment: Qt.AlignTop }
                Label {
                    textFormat: Text.PlainText
                    id: errorLine
                    objectName: "feedbackError"
                    text: feedbackWindow.feedback ? feedbackWindow.feedback.errorText : ""
                    color: colors.attention
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }

            RowLayout {
                visible: receiptLine.text !== ""
                spacing: 6
                Layout.fillWidth: true
                SymbolImage { symbol: "checkmark.circle"; color: colors.confirmed; Layout.alignment: Qt.AlignTop }
                TextEdit {
                    id: receiptLine
                    objectName: "feedbackReceipt"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: feedbackWindow.feedback ? feedbackWindow.feedback.receiptText : ""
                    readOnly: true
                    selectByMouse: true
                    color: colors.confirmed
                    wrapMode: TextEdit.Wrap
                    Layout.fillWidth: true
                }
            }

            RowLayout {
                visible: noticeLine.text !== ""
                spacing: 6
                Layout.fillWidth: true
                SymbolImage {
                    symbol: feedbackWindow.feedback && feedbackWindow.feedback.noticeIsWarning ? "exclamationmark.triangle" : "checkmark.circle"
                    color: feedbackWindow.feedback && feedbackWindow.feedback.noticeIsWarning ? colors.attention : palette.placeholderText
                    Layout.alignment: Qt.AlignTop
                }
                Label {
                    textFormat: Text.PlainText
                    id: noticeLine
                    text: feedbackWindow.feedback ? feedbackWindow.feedback.noticeText : ""
                    color: feedbackWindow.feedback && feedbackWindow.feedback.noticeIsWarning ? colors.attention : palette.placeholderText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }

            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Layout.bottomMargin: 20
                LinkButton {
                    text: "Troubleshooting"
                    onClicked: feedbackWindow.feedback.openTroubleshooting()
                }
                Item { Layout.fillWidth: true }
                Button {
                    text: "Copy to Clipboard"
                    Accessible.name: text
                    onClicked: feedbackWindow.feedback.copy()
                }
                Button {
                    text: "Open Email"
                    Accessible.name: text
                    onClicked: feedbackWindow.feedback.openEmail()
                }
                Button {
                    objectName: "feedbackSend"
                    text: feedbackWindow.feedback && feedbackWindow.feedback.sending ? "Sending…" : "Send feedback"
                    highlighted: true
                    enabled: feedbackWindow.feedback !== null && feedbackWindow.feedback.canSend
                    Accessible.name: text
                    onClicked: feedbackWindow.feedback.send()
                }
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: feedbackWindow.feedback !== null && feedbackWindow.feedback.canSend && !messageField.activeFocus
        onActivated: feedbackWindow.feedback.send()
    }

    NoltColors { id: colors }
}
