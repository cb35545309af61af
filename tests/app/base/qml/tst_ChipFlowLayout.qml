// The chip container in a window: chips break into lines at its width, at their own sizes, and
// its implicit height follows; a chip added later takes its place too.
import QtQuick
import QtTest
import Nolt

Item {
    width: 300
    height: 200

    ChipFlowLayout {
        id: flow
        width: 100
        spacing: 5
        Rectangle { implicitWidth: 40; implicitHeight: 20 }
        Rectangle { implicitWidth: 50; implicitHeight: 20 }
        Rectangle { id: third; implicitWidth: 30; implicitHeight: 20 }
    }

    Component {
        id: chip
        Rectangle { implicitWidth: 70; implicitHeight: 10 }
    }

    TestCase {
        name: "ChipFlowLayout"
        when: windowShown

        function test_chipsBreakIntoLines() {
            tryCompare(flow, "implicitHeight", 45)
            compare(flow.children[1].x, 45)
            compare(third.x, 0)
            compare(third.y, 25)
            compare(third.width, 30)
            const added = chip.createObject(flow)
            tryCompare(flow, "implicitHeight", 60)
            compare(added.y, 50)
            added.destroy()
            tryCompare(flow, "implicitHeight", 45)
        }
    }
}
