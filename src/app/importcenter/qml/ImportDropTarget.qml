// Takes recordings dropped from the file manager: files and folders become new meetings, or,
// with a meeting, recordings added to it. While a drag of files hovers, a dashed outline with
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

    onEntered: (drag) => { if (!drag.hasUrls) drag.accepted = false }
    onDropped: (drop) => {
        if (!drop.hasUrls || App.imports === null) return
        drop.acceptProposedAction()
        App.imports.importDropped(drop.urls, target.meetingID)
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
                    text: target.meetingID === "" ? qsTr("Drop recordings to create meetings")
                                                  : qsTr("Drop to add a recording to this meeting")
                    color: colors.plum
                }
            }
        }
    }
}
