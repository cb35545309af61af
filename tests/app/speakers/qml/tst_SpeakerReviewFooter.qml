import QtQuick
import QtQuick.Controls
import QtTest
import Nolt

// The speaker review's footer says why "Undo speaker change" is off: its sentence is the
// button's description and shows on hover while the button is disabled.
TestCase {
    id: testCase
    name: "SpeakerReviewFooter"
    when: windowShown
    visible: true
    width: 700
    height: 300

    Component {
        id: footerComponent
        SpeakerReviewFooter { width: testCase.width }
    }

    function test_aDisabledUndoSaysWhyOnHover() {
        const footer = createTemporaryObject(footerComponent, testCase)
        const undo = findChild(footer, "undoSpeakerChange")
        verify(undo !== null)
        verify(!undo.enabled)
        const sentence = "Undo the last change in this window; changes made elsewhere are preserved."
        compare(undo.Accessible.description, sentence)
        const tip = findChild(footer, "undoSpeakerChangeTip")
        verify(tip !== null)
        verify(!tip.visible)
        mouseMove(undo, undo.width / 2, undo.height / 2)
        tryVerify(() => tip.visible)
        compare(tip.text, sentence)
        mouseMove(footer, footer.width - 2, footer.height - 2)
        tryVerify(() => !tip.visible)
    }
}
