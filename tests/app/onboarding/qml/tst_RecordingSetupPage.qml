import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The recording setup page's choices as a screen reader works them: each control's press and
// toggle actions store what its click stores, and the page shows what is stored.
TestCase {
    id: testCase
    name: "RecordingSetupPage"
    when: windowShown
    visible: true
    width: 680
    height: 900

    Component {
        id: content
        RecordingSetupPageContent { anchors.fill: parent }
    }

    function pageControl(view, name) {
        const item = findChild(view, name)
        verify(item, name)
        return item
    }

    // Each row: the control, the action a screen reader performs, and what the page must store.
    function test_eachChoiceStoresWhatItsAccessibleActionChooses_data() {
        return [
            {tag: "an engine row toggled", control: "setupPageEngine", action: "Toggle",
             stored: (page, index) => page.engines[index].selected},
            {tag: "an engine row pressed", control: "setupPageEngine", action: "Press",
             stored: (page, index) => page.engines[index].selected},
            {tag: "another device pressed", control: "setupPageOtherDevice", action: "Press",
             stored: (page) => page.otherDevice},
            {tag: "this computer toggled", control: "setupPageThisComputer", action: "Toggle",
             stored: (page) => !page.otherDevice},
            {tag: "remember toggled", control: "setupPageRemember", action: "Toggle",
             stored: (page) => page.rememberChoice !== testCase.rememberedBefore},
        ]
    }

    property bool rememberedBefore: false

    function test_eachChoiceStoresWhatItsAccessibleActionChooses(row) {
        const view = createTemporaryObject(content, testCase)
        verify(view)
        const page = view.page
        verify(page)
        page.show()
        page.refresh()
        page.chooseOtherDevice(row.control === "setupPageThisComputer")
        rememberedBefore = page.rememberChoice
        TestControl.settle()
        let name = row.control
        let index = -1
        if (row.control === "setupPageEngine") {
            verify(page.engines.length > 1, "the page offers more than one engine")
            // The last row not chosen: a Whisper one, whichever engine is stored.
            for (let i = 0; i < page.engines.length; ++i) {
                if (!page.engines[i].selected) index = i
            }
            verify(index >= 0)
            name += index
        }
        const control = pageControl(view, name)
        verify(!row.stored(page, index), "not chosen before the action")

        verify(TestControl.performAccessibleAction(control, row.action))
        TestControl.settle()
        tryVerify(() => {
            TestControl.settle()
            return row.stored(page, index)
        }, 5000, "the action is stored")
        // The control shows the stored state, not only its own flipped check.
        tryVerify(() => pageControl(view, name).checked === (row.control !== "setupPageRemember" || page.rememberChoice))
    }
}
