// The "Prepare for <meeting>" sheet: what earlier related meetings left for this one (the brief
// with its citations, an optional three-line summary written on this computer, a card per related
// meeting) and the meeting's own draft. "Done" or Escape closes it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet
    objectName: "preparationSheet"

    readonly property MeetingPreparationFacade prep: App.preparation

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: sheet.fittedWidth(680)
    height: sheet.fittedHeight(640)
    padding: 20
    visible: prep.shown
    closePolicy: Popup.CloseOnEscape
    onRejected: prep.done()

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    text: sheet.prep.title
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Heading
                }
                Label { textFormat: Text.PlainText; text: sheet.prep.when; font.pixelSize: 11; opacity: 0.7 }
            }
            Button { text: "Done"; Accessible.name: text; onClicked: sheet.prep.done() }
        }
        Label {
            textFormat: Text.PlainText
            text: sheet.prep.explanation
            wrapMode: Text.Wrap
            font.pixelSize: 11
            opacity: 0.7
            Layout.fillWidth: true
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                visible: !sheet.prep.hasRelated
                anchors.centerIn: parent
                width: Math.min(parent.width, 420)
                spacing: 6
                SymbolImage { symbol: "calendar"; size: 32; opacity: 0.6; Layout.alignment: Qt.AlignHCenter }
                Label {
                    text: "No related meetings yet"
                    font.weight: Font.DemiBold
                    font.pixelSize: 15
                    Layout.alignment: Qt.AlignHCenter
                }
                Label {
                    text: "Start notes to make a draft for this meeting."
                    opacity: 0.7
                    Layout.alignment: Qt.AlignHCenter
                }
            }

            FocusScrollView {
                id: scroll
                visible: sheet.prep.hasRelated
                anchors.fill: parent
                clip: true
                contentWidth: availableWidth

                ColumnLayout {
                    width: scroll.availableWidth
                    spacing: 12

                    BriefSection { Layout.fillWidth: true }

                    Repeater {
                        model: sheet.prep.cards
                        RelatedCard {}
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                text: sheet.prep.footer
                highlighted: true
                Accessible.name: text
                onClicked: sheet.prep.openFooter()
            }
        }
    }


    // The brief of the related meetings: its header with the write and copy buttons, then the
    // summary and the bullets by section.
    component BriefSection: Rectangle {
        id: brief
        implicitHeight: briefColumn.implicitHeight + 24
        radius: 9
        color: Qt.rgba(colors.plum.r, colors.plum.g, colors.plum.b, 0.08)

        ColumnLayout {
            id: briefColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                SymbolImage { symbol: "list.bullet.rectangle"; size: 16 }
                Label { text: "Brief"; font.weight: Font.DemiBold; font.pixelSize: 14; Accessible.role: Accessible.Heading }
                Item { Layout.fillWidth: true }
                Button {
                    visible: !App.preparation.briefEmpty && App.preparation.canWrite
                    text: App.preparation.writing ? "Writing…" : "Write a 3-line brief"
                    enabled: !App.preparation.writing
                    Accessible.name: text
                    ToolTip.visible: hovered
                    ToolTip.text: "Rewrites these bullets as three lines with the writer on this computer. Nothing leaves your computer."
                    onClicked: App.preparation.writeSummary()
                }
                Button {
                    visible: !App.preparation.briefEmpty
                    text: App.preparation.copied ? "Copied" : "Copy as Markdown"
                    Accessible.name: text
                    onClicked: App.preparation.copyBrief()
                }
            }
            Label {
                visible: App.preparation.briefEmpty
                text: "Nothing to carry forward yet: no decisions, open action items, questions or term notes in the related meetings."
                wrapMode: Text.Wrap
                opacity: 0.7
                Layout.fillWidth: true
            }
            Label {
                textFormat: Text.PlainText
                visible: !App.preparation.briefEmpty
                text: App.preparation.caption
                font.pixelSize: 11
                opacity: 0.7
                Layout.fillWidth: true
            }
            Rectangle {
                visible: !App.preparation.briefEmpty && App.preparation.summary !== ""
                Layout.fillWidth: true
                implicitHeight: summaryText.implicitHeight + 20
                radius: 7
                color: Qt.rgba(0.5, 0.5, 0.5, 0.12)
                TextEdit {
                    id: summaryText
                    anchors.fill: parent
                    anchors.margins: 10
                    text: App.preparation.summary
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: palette.text
                    Accessible.name: text
                }
            }
            Label {
                visible: !App.preparation.briefEmpty && App.preparation.summary !== ""
                text: "Written on this computer from the bullets below; check it against them before relying on it."
                wrapMode: Text.Wrap
                font.pixelSize: 10
                opacity: 0.7
                Layout.fillWidth: true
            }
            RowLayout {
                visible: !App.preparation.briefEmpty && App.preparation.summaryError !== ""
                Layout.fillWidth: true
                SymbolImage { symbol: "exclamationmark.triangle.fill"; size: 12; color: colors.caution }
                Label { textFormat: Text.PlainText; text: App.preparation.summaryError; wrapMode: Text.Wrap; font.pixelSize: 11; Layout.fillWidth: true }
            }
            Repeater {
                model: App.preparation.briefEmpty ? [] : App.preparation.sections
                BriefSectionRows {}
            }
        }

        NoltColors { id: colors }
    }

    // One section of the brief: its title, its bullets and, under open actions, the revisited note.
    component BriefSectionRows: ColumnLayout {
        id: section
        required property briefSectionValue modelData
        Layout.fillWidth: true
        spacing: 4

        Label {
            textFormat: Text.PlainText
            text: section.modelData.title
            font.pixelSize: 11
            font.weight: Font.DemiBold
            Layout.topMargin: 2
            Accessible.role: Accessible.Heading
        }
        Repeater {
            model: section.modelData.bullets
            BriefRow {}
        }
        Label {
            textFormat: Text.PlainText
            visible: section.modelData.note !== ""
            text: section.modelData.note
            wrapMode: Text.Wrap
            font.pixelSize: 10
            opacity: 0.7
            Layout.fillWidth: true
        }
    }

    // One bullet: its text, the "unverified" badge, the citation and "Open".
    component BriefRow: RowLayout {
        id: row
        required property briefBulletValue modelData
        Layout.fillWidth: true
        spacing: 6

        Label { text: "•"; Layout.alignment: Qt.AlignTop }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                TextEdit {
                    text: row.modelData.text
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: palette.text
                    Layout.fillWidth: true
                    Accessible.name: text
                }
                Label {
                    visible: row.modelData.unverified
                    text: "unverified"
                    font.pixelSize: 10
                    opacity: 0.7
                    leftPadding: 5
                    rightPadding: 5
                    topPadding: 1
                    bottomPadding: 1
                    background: Rectangle { radius: height / 2; color: Qt.rgba(0.5, 0.5, 0.5, 0.18) }
                }
            }
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                Label { textFormat: Text.PlainText; visible: row.modelData.detail !== ""; text: row.modelData.detail + "  ·"; font.pixelSize: 11; opacity: 0.7 }
                Label {
                    text: row.modelData.citation
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    opacity: 0.7
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Button {
                    text: "Open"
                    flat: true
                    font.pixelSize: 11
                    Accessible.name: row.modelData.help
                    ToolTip.visible: hovered
                    ToolTip.text: row.modelData.help
                    onClicked: App.preparation.openBullet(row.modelData.index)
                }
            }
        }
    }

    // One related earlier meeting: its confirmed decisions, follow-ups to tick off and pinned passages.
    component RelatedCard: Rectangle {
        id: card
        required property relatedCardValue modelData
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 24
        radius: 9
        color: Qt.rgba(0.5, 0.5, 0.5, 0.1)
        Accessible.role: Accessible.Grouping
        Accessible.name: card.modelData.title

        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Label { text: card.modelData.title; textFormat: Text.PlainText; font.weight: Font.DemiBold; font.pixelSize: 14; elide: Text.ElideRight }
                Label { textFormat: Text.PlainText; text: card.modelData.date; font.pixelSize: 11; opacity: 0.7 }
                Item { Layout.fillWidth: true }
                Button {
                    text: "Open"
                    Accessible.name: "Open %1".arg(App.isolated(card.modelData.title))
                    onClicked: App.preparation.openCard(card.modelData.meetingID)
                }
            }
            Label {
                visible: card.modelData.empty
                text: "No confirmed decisions, follow-ups or pinned audio yet."
                font.pixelSize: 11
                opacity: 0.7
            }
            Label {
                visible: card.modelData.decisions.length > 0
                text: "Decisions"
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
            Repeater {
                model: card.modelData.decisions
                Label {
                    required property string modelData
                    text: "• " + modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            Label {
                visible: card.modelData.followUps.length > 0
                text: "Follow-ups to revisit"
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
            Repeater {
                model: card.modelData.followUps
                CheckBox {
                    id: followUp
                    contentItem: PlainControlText { control: followUp }
                    required property cardFollowUpValue modelData
                    text: modelData.text
                    checked: modelData.done
                    AccessibleClick {}
                    Accessible.name: text
                    Layout.fillWidth: true
                    onToggled: App.preparation.setFollowUpDone(followUp.modelData.meetingID, followUp.modelData.key, checked)
                }
            }
            Label {
                visible: card.modelData.pinned.length > 0
                text: "Pinned passages"
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
            Repeater {
                model: card.modelData.pinned
                Button {
                    id: pinned
                    required property cardPinnedValue modelData
                    text: "▶ " + modelData.text
                    flat: true
                    Accessible.name: text
                    Layout.fillWidth: true
                    contentItem: Label { textFormat: Text.PlainText; text: pinned.text; maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight }
                    onClicked: App.preparation.play(pinned.modelData.meetingID, pinned.modelData.id)
                }
            }
        }
    }
}
