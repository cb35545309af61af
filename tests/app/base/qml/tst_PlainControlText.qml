// Names people and assistants wrote, shown on buttons, check boxes, menu items and rows: drawn as
// typed, one line tall, where the style's own content item would draw their markup.
import QtQuick
import QtQuick.Controls
import QtTest
import Nolt

Item {
    width: 900
    height: 400

    readonly property string hostile: '<img src="file:///usr/share/pixmaps/debian-logo.png" width="300" height="200">'
                                      + '<font size="100">Q</font> <a href="https://example.invalid">link</a> & more'

    Column {
        Button { id: button; text: hostile; contentItem: PlainControlText { control: button; centred: true } }
        CheckBox { id: check; text: hostile; contentItem: PlainControlText { control: check } }
        ItemDelegate { id: row; text: hostile; contentItem: PlainControlText { control: row } }
        MenuItem { id: item; text: hostile; checkable: true; contentItem: PlainControlText { control: item } }
        CheckBox { id: styled; text: hostile }
    }

    TestCase {
        name: "PlainControlText"
        when: windowShown

        function test_aNameOfMarkupIsDrawnAsTypedOnEveryKindOfControl() {
            for (const control of [button, check, row, item]) {
                const shown = control.contentItem
                compare(shown.text, hostile)
                verify(shown.contentHeight < 40, control + " draws the name " + shown.contentHeight + " px tall")
                compare(shown.linkAt(shown.width / 2, shown.height / 2), "")
                verify(control.height < 60, control + " is " + control.height + " px tall")
            }
        }

        // What the mend is for: the style's own content item reads the same name as markup.
        function test_theStylesOwnContentItemDrawsTheMarkup() {
            verify(styled.contentItem.contentHeight >= 200, "the style draws the image")
        }

        function test_theTextClearsTheIndicatorOfCheckableControls() {
            verify(check.contentItem.leftPadding >= check.indicator.width)
            verify(item.contentItem.leftPadding >= item.indicator.width)
            compare(button.contentItem.leftPadding, 0)
        }
    }
}
