import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "SavedActionsSheet"
    when: windowShown
    visible: true
    width: 860
    height: 680

    Component {
        id: sheetComponent
        SavedActionsSheet {}
    }

    function find(item, test) {
        if (!item) return null
        if (test(item)) return item
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = find(children[i], test)
            if (found) return found
        }
        return null
    }
    // False for an item that is not there, so that a check of a missing text fails.
    function shown(item) {
        if (!item) return false
        for (let at = item; at; at = at.parent) {
            if (!at.visible) return false
        }
        return true
    }

    function cleanup() {
        if (App.ask.editor.open) App.ask.editor.close()
        TestControl.settle()
    }

    // What a person reads at each control of the form, and what a screen reader says for it.
    // A field and an editor both take text; only the editor has lines; a heading takes none.
    function kindOf(item) {
        if (item.placeholderText === undefined) return item.Accessible.role === Accessible.Heading ? "heading" : ""
        return item.lineCount === undefined ? "field" : "editor"
    }
    function test_theFormsControlsAreNamedAsAPersonReadsThem_data() {
        return [
            {tag: "the name field", name: "Action name", kind: "field", shows: "placeholderText"},
            {tag: "the heading of the instructions", name: "What should Nolt do?", kind: "heading", shows: "text"},
            {tag: "the instructions editor", name: "What should Nolt do?", kind: "editor", shows: ""},
        ]
    }
    function test_theFormsControlsAreNamedAsAPersonReadsThem(data) {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        App.ask.manageActions()
        tryVerify(() => sheet.opened)
        const control = find(sheet.contentItem, (candidate) => candidate.Accessible.name === data.name
            && kindOf(candidate) === data.kind)
        verify(control, "no " + data.kind + " named " + data.name)
        verify(shown(control))
        if (data.shows !== "") compare(control[data.shows], data.name)
        waitForRendering(sheet.contentItem)
        grabImage(testCase).save(TestControl.artifactPath("saved-actions-form"))
    }

    function test_theOldLabelsAreGone_data() {
        return [{tag: "Name", name: "Name"}, {tag: "Instructions", name: "Instructions"}]
    }
    function test_theOldLabelsAreGone(data) {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        App.ask.manageActions()
        tryVerify(() => sheet.opened)
        verify(!find(sheet.contentItem, (candidate) => candidate.Accessible.name === data.name
            || candidate.text === data.name || candidate.placeholderText === data.name))
    }
}
