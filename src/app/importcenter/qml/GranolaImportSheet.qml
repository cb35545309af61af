// "Import Granola notes": choose the CSV that Granola exports, see how many of its notes are new,
// which dates could not be read and the first of them, and import the new ones as meetings without audio.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    objectName: "granolaImportSheet"
    readonly property GranolaImportFacade granola: App.granola
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 20
    width: sheet.fittedWidth(590)
    height: sheet.fittedHeight(520)
    visible: granola !== null && granola.open
    closePolicy: Popup.CloseOnEscape
    onRejected: granola.close()

    NoltColors { id: colors }

    header: RowLayout {
        Label {
            text: "Import Granola notes"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
            Layout.leftMargin: 20
            Layout.topMargin: 16
        }
        Item { Layout.fillWidth: true }
        Button {
            text: "Done"
            Layout.rightMargin: 20
            Layout.topMargin: 16
            onClicked: sheet.granola.close()
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            text: "In Granola, use Settings → Profile → Generate CSV, then choose the downloaded export. Nolt reads the file on this computer and previews it before import."
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Button {
            text: "Choose CSV export…"
            onClicked: sheet.granola.choose()
        }
        Label {
            visible: text.length > 0
            text: sheet.granola ? sheet.granola.summary : ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            opacity: 0.7
        }
        RowLayout {
            visible: sheet.granola !== null && sheet.granola.error !== ""
            SymbolImage { symbol: "exclamationmark.triangle.fill"; color: colors.attention }
            Label {
                text: sheet.granola ? sheet.granola.error : ""
                textFormat: Text.PlainText
                color: colors.attention
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        RowLayout {
            visible: sheet.granola !== null && sheet.granola.dateWarning !== ""
            SymbolImage { symbol: "exclamationmark.triangle"; color: colors.attention }
            Label {
                text: sheet.granola ? sheet.granola.dateWarning : ""
                textFormat: Text.PlainText
                color: colors.attention
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        RowLayout {
            visible: sheet.granola !== null && sheet.granola.finished !== ""
            SymbolImage { symbol: "checkmark.circle"; color: colors.confirmed }
            Label {
                text: sheet.granola ? sheet.granola.finished : ""
                textFormat: Text.PlainText
                color: colors.confirmed
                Layout.fillWidth: true
            }
        }
        Label {
            visible: sheet.granola !== null && sheet.granola.hasRows
            text: "Preview"
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        FocusScrollView {
            visible: sheet.granola !== null && sheet.granola.hasRows
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                clip: true
                spacing: 6
                model: sheet.granola ? sheet.granola.preview : null
                delegate: ColumnLayout {
                    required property string title
                    required property string detail
                    spacing: 3
                    Label { text: parent.title; textFormat: Text.PlainText; font.weight: Font.Medium }
                    Label { text: parent.detail; textFormat: Text.PlainText; font.pixelSize: 11; opacity: 0.7 }
                }
            }
        }
        Label {
            visible: sheet.granola !== null && sheet.granola.hasRows
            text: "Granola exports do not contain saved audio. Imported summaries and transcripts stay unverified; Nolt cannot play or confirm their source passages."
            wrapMode: Text.Wrap
            font.pixelSize: 11
            opacity: 0.7
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true; visible: sheet.granola === null || !sheet.granola.hasRows }
        RowLayout {
            Item { Layout.fillWidth: true }
            Button {
                text: sheet.granola ? sheet.granola.importLabel : ""
                highlighted: true
                enabled: sheet.granola !== null && sheet.granola.canImport
                onClicked: sheet.granola.importRows()
            }
        }
    }
}
