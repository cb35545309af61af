// The demo meeting's banner while no tour runs (made only while App.meetingDetail.demoTour is
// set): what the demo is, and the ways to take the tour again or delete the demo (through the
// meeting's own delete confirmation).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Rectangle {
    id: banner

    readonly property DemoTourFacade tour: App.meetingDetail.demoTour

    objectName: "demoBanner"
    radius: 8
    color: DetailTheme.plumSoft
    implicitHeight: row.implicitHeight + 14

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 7
        anchors.bottomMargin: 7
        spacing: 10

        Label {
            text: "\u2726"
            color: DetailTheme.plum
            Accessible.ignored: true
        }
        Label {
            text: "<b>" + banner.tour.bannerLead + "</b>" + banner.tour.bannerText
            textFormat: Text.StyledText
            color: DetailTheme.secondaryText
            font.pixelSize: DetailTheme.captionSize
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.name: banner.tour.bannerLead + banner.tour.bannerText
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        LinkButton {
            text: "Take the tour"
            font.pixelSize: DetailTheme.captionSize
            onClicked: banner.tour.takeTour()
        }
        LinkButton {
            text: "Delete demo"
            font.pixelSize: DetailTheme.captionSize
            onClicked: banner.tour.deleteDemo()
        }
    }
}
