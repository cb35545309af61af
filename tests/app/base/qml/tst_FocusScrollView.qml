import QtQuick
import QtQuick.Controls
import QtTest
import Nolt

// Tab and Shift+Tab through a scrolling view that shows a few of its controls at a time: the
// view scrolls to each control that takes the focus, down and back up again. Its scroll bar
// shows, untouched, while the content runs past the view's end, and not while it all fits.
TestCase {
    id: testCase
    name: "FocusScrollView"
    when: windowShown
    visible: true
    width: 300
    height: 200

    Component {
        id: scrolling
        FocusScrollView {
            id: scrollingView
            property int count: 12
            width: 300
            height: 120
            contentWidth: availableWidth
            Column {
                Repeater {
                    model: scrollingView.count
                    Button { required property int index; objectName: "button" + index; text: "Button " + index; height: 40 }
                }
            }
        }
    }

    function test_theScrollBarShowsWhileThereIsMore_data() {
        return [
            { "tag": "longer than the view", "count": 12, "shows": true },
            { "tag": "fits the view", "count": 2, "shows": false },
        ]
    }

    function test_theScrollBarShowsWhileThereIsMore(data) {
        const view = createTemporaryObject(scrolling, testCase, { "count": data.count })
        waitForRendering(view)
        const bar = view.ScrollBar.vertical
        verify(!bar.active, "nobody scrolls the view")
        tryCompare(bar.contentItem, "opacity", data.shows ? 0.75 : 0.0)
    }

    function shown(view, button) {
        const flickable = view.contentItem
        const top = button.mapToItem(flickable.contentItem, 0, 0).y
        return top >= flickable.contentY && top + button.height <= flickable.contentY + flickable.height
    }

    function test_theFocusedControlStaysInView() {
        const view = createTemporaryObject(scrolling, testCase)
        findChild(view, "button0").forceActiveFocus(Qt.TabFocusReason)
        for (let i = 1; i < 12; ++i) {
            keyClick(Qt.Key_Tab)
            const button = findChild(view, "button" + i)
            verify(button.activeFocus, "button " + i + " has the focus")
            verify(shown(view, button), "button " + i + " is in view")
        }
        verify(view.contentItem.contentY > 0)
        for (let i = 10; i >= 0; --i) {
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(shown(view, findChild(view, "button" + i)), "button " + i + " is in view again")
        }
        compare(view.contentItem.contentY, 0)
    }
}
