// Takes recordings dropped from the file manager, or audio dropped as data by an app that hands
// over no file: files and folders become new meetings, or, with a meeting, recordings added to
// it. While a drag of files hovers, a dashed outline with
// the sentence of what a drop will do is drawn over the area.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

DropArea {
    id: target

    // Empty: each recording becomes a meeting.
    property string meetingID: ""
    readonly property bool targeted: containsDrag

    // The first audio or video type a drag offers as data; "" when none.
    function mediaFormat(formats) {
        for (let i = 0; i < formats.length; ++i) {
            if (formats[i].startsWith("audio/") || formats[i].startsWith("video/")) return formats[i]
        }
        return ""
    }

    onEntered: (drag) => { if (!drag.hasUrls && target.mediaFormat(drag.formats) === "") drag.accepted = false }
    onDropped: (drop) => {
        if (App.imports === null) return
        if (drop.hasUrls) {
            drop.acceptProposedAction()
            App.imports.importDropped(drop.urls, target.meetingID)
            return
        }
        const format = target.mediaFormat(drop.formats)
        if (format === "") return
        drop.acceptProposedAction()
        App.imports.importDroppedData(drop.getDataAsArrayBuffer(format), format, target.meetingID)
    }

    NoltColors { id: colors }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 6
        visible: target.targeted
        radius: 10
        color: Qt.rgba(colors.plum.r, colors.plum.g, colors.plum.b, 0.06)
        border.color: colors.plum
        border.width: 2

        Rectangle {
            anchors.centerIn: parent
            width: hint.implicitWidth + 28
            height: hint.implicitHeight + 14
            radius: height / 2
            color: colors.plumSoft
            RowLayout {
                id: hint
                anchors.centerIn: parent
                spacing: 6
                SymbolImage { symbol: "square.and.arrow.down"; color: colors.plum }
                Label {
                    textFormat: Text.PlainText
                    text: target.meetingID === "" ? "Drop recordings to create meetings"
                                                  : "Drop to add a recording to this meeting"
                    color: colors.plum
                }
            }
        }
    }
}
