// An item of a menu made from a list of rows that draws the line before itself when its row asks
// for one (`dividerBefore`), so that a list changed anywhere keeps each divider with its row.
import QtQuick
import QtQuick.Controls
import Nolt

MenuItem {
    id: item

    property bool dividerBefore: false
    readonly property int dividerRoom: 9

    contentItem: PlainControlText { control: item }
    // The item's highlight keeps below the line.
    topInset: item.dividerBefore ? item.dividerRoom : 0
    topPadding: item.verticalPadding + (item.dividerBefore ? item.dividerRoom : 0)

    Rectangle {
        objectName: "dividerLine"
        visible: item.dividerBefore
        x: 8
        y: Math.floor(item.dividerRoom / 2)
        width: item.width - 16
        height: 1
        color: item.palette.mid
    }
}
