import QtQuick
import QtTest
import Nolt

// "Jump to live" over a list scrolled up from its newest rows: its image and hint, and a press
// that follows again at once and glides to the end rather than jumping there.
TestCase {
    id: testCase
    name: "LiveJumpButton"
    when: windowShown
    visible: true
    width: 300
    height: 240

    Component {
        id: listComponent
        ListView {
            width: 300
            height: 200
            model: 40
            delegate: Rectangle {
                required property int index
                width: ListView.view.width
                height: 30
                color: index % 2 ? "#eeeeee" : "#dddddd"
            }
        }
    }
    Component {
        id: buttonComponent
        LiveJumpButton {
            property bool following: false
            y: 200
            onJumped: following = true
        }
    }

    function test_theButtonShowsItsImageAndHint() {
        const button = createTemporaryObject(buttonComponent, testCase)
        compare(button.text, "Jump to live")
        verify(String(button.icon.source).endsWith("/arrow.down.circle.svg"), String(button.icon.source))
        compare(button.Accessible.name, "Jump to live")
        compare(button.Accessible.description, "Scrolls to the newest live text and keeps following it")
    }

    function test_aPressGlidesToTheNewestRowAndFollows() {
        const list = createTemporaryObject(listComponent, testCase)
        const button = createTemporaryObject(buttonComponent, testCase, { "list": list })
        waitForRendering(list)
        const start = list.contentY
        const end = list.originY + list.contentHeight - list.height
        verify(end > start + 100, "the list is " + start + " from its end at " + end)

        mouseClick(button)
        verify(button.following)
        verify(button.gliding)
        verify(list.contentY < end - 1, "at " + list.contentY + " right after the press, the end at " + end)
        tryVerify(() => !button.gliding)
        compare(list.contentY, end)
        verify(list.atYEnd)
        verify(button.following)
    }
}
