// The starter template browser, a sheet of the Settings window while App.settings.templates is
// browsing: the header, the list of starters beside the selected one in full (or a placeholder
// when there is none), and the action bar with its caption, "Cancel" (Escape) and "Add template"
// (Return), which adds a copy to the draft and closes the sheet.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    property TemplateSettingsFacade templates: null

    // The fixed texts; none without a facade.
    property templateTexts texts
    Binding on texts {
        when: sheet.templates !== null
        value: sheet.templates ? sheet.templates.texts : undefined
    }
    readonly property bool hasChosen: templates !== null && templates.starter.exists

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: sheet.fittedWidth(720)
    height: sheet.fittedHeight(620)
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    visible: templates !== null && templates.browsing
    onClosed: if (templates) templates.closeBrowser()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 6
            Label {
                textFormat: Text.PlainText
                text: sheet.texts.browserTitle
                font.pixelSize: 20
                font.bold: true
                Accessible.role: Accessible.Heading
            }
            Label {
                textFormat: Text.PlainText
                text: sheet.texts.browserIntro
                opacity: 0.7
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ListView {
                id: list
                Layout.preferredWidth: 230
                Layout.fillHeight: true
                clip: true
                model: sheet.templates ? sheet.templates.starters : []
                Accessible.role: Accessible.List
                Accessible.name: sheet.texts.starterList
                delegate: ItemDelegate {
                    id: row
                    required property starterEntry modelData
                    width: ListView.view.width
                    topPadding: 5
                    bottomPadding: 5
                    highlighted: App.settings.templates.selectedStarter === modelData.id
                    text: modelData.title
                    Accessible.name: modelData.title
                    contentItem: RowLayout {
                        spacing: 8
                        SymbolImage { symbol: row.modelData.symbol }
                        Label {
                            textFormat: Text.PlainText
                            text: row.modelData.title
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }
                    onClicked: App.settings.templates.selectStarter(modelData.id)
                }
            }
            Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: sheet.palette.mid }

            FocusScrollView {
                id: detail
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    width: detail.availableWidth
                    spacing: 16
                    visible: sheet.hasChosen

                    Item { implicitHeight: 4 }
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.hasChosen ? sheet.templates.starter.title : ""
                        font.pixelSize: 17
                        font.bold: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.hasChosen ? sheet.templates.starter.summary : ""
                        opacity: 0.7
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.texts.outline
                        font.bold: true
                        Layout.leftMargin: 20
                    }
                    TextEdit {
                        text: sheet.hasChosen ? sheet.templates.starter.outline : ""
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        font.family: "monospace"
                        color: sheet.palette.windowText
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.texts.guidance
                        font.bold: true
                        Layout.leftMargin: 20
                    }
                    TextEdit {
                        text: sheet.hasChosen ? sheet.templates.starter.guidance : ""
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: sheet.palette.windowText
                        opacity: 0.7
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                    }
                    Button {
                        text: sheet.texts.guide
                        flat: true
                        visible: sheet.hasChosen && sheet.templates.starter.hasGuide
                        Accessible.role: Accessible.Link
                        Accessible.name: text
                        Layout.leftMargin: 14
                        onClicked: sheet.templates.openGuide()
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.texts.shapes
                        font.pixelSize: 11
                        opacity: 0.7
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                        Layout.bottomMargin: 20
                    }
                }

                ColumnLayout {
                    width: detail.availableWidth
                    visible: !sheet.hasChosen
                    spacing: 8
                    Item { implicitHeight: 120 }
                    SymbolImage {
                        symbol: "doc"
                        size: 32
                        Layout.alignment: Qt.AlignHCenter
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.texts.emptyTitle
                        font.bold: true
                        Layout.alignment: Qt.AlignHCenter
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.texts.emptyText
                        opacity: 0.7
                        Layout.alignment: Qt.AlignHCenter
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            Label {
                textFormat: Text.PlainText
                text: sheet.templates ? sheet.templates.starterCaption : ""
                opacity: 0.7
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Button {
                text: sheet.texts.cancel
                Accessible.name: text
                onClicked: sheet.close()
            }
            Button {
                id: add
                text: sheet.texts.add
                highlighted: true
                enabled: sheet.templates !== null && sheet.templates.canAddStarter
                Accessible.name: text
                onClicked: sheet.templates.addStarter()
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened && add.enabled
        onActivated: sheet.templates.addStarter()
    }
}
