import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "PromptHost"
    when: windowShown
    visible: true
    width: 900
    height: 640

    Component {
        id: hostComponent
        PromptHost {
            anchors.fill: parent
        }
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
    property Item host: null
    function openDialog() {
        const dialog = findChild(host, "promptAlert")
        return dialog && dialog.visible ? dialog : null
    }
    function button(label) {
        return find(Overlay.overlay, (item) => item instanceof Button && item.Accessible.name === label && item.visible)
    }

    function panel(name) {
        const found = findChild(host, name)
        return found && found.visible ? found : null
    }
    // The open panel's field and list entries, by the names a person reads: the panel is a
    // popup in the window's overlay.
    function panelField(name) {
        return find(Overlay.overlay, (item) => item instanceof TextField && item.Accessible.name === name && item.visible)
    }
    // An entry only once its list has placed it: until the list's next polish a new entry lies
    // over another, and a click at its place would reach that one.
    function entry(name) {
        const found = find(Overlay.overlay, (item) => item instanceof ItemDelegate && item.Accessible.name === name && item.visible)
        return found && !isPolishScheduled(found.parent) ? found : null
    }
    // Types as a person does, into the field that has the keyboard.
    function typeText(text) {
        for (const character of text) keyClick(character)
    }
    // "" while the panel is not shown (between two folders, on a busy machine), so a wait goes on.
    function shownFolder() {
        const field = panelField("Location")
        return field ? field.text : ""
    }

    // A folder whose files do not change while a panel shows it (as /tmp's may, with other
    // tests running): this test's own.
    readonly property string steadyFolder: decodeURIComponent(Qt.resolvedUrl(".").toString().replace(/^file:\/\//, "").replace(/\/$/, ""))

    function cleanup() {
        TestControl.stopAsking()
    }

    function test_alertShowsItsButtonsAndAnswersTheChosenOne() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askAlert("Delete Meeting?", "The audio and notes of this meeting are removed.",
                             ["Delete", "Keep", "Open AI & cost"])
        tryVerify(() => openDialog() !== null)
        compare(openDialog().title, "Delete Meeting?")
        verify(button("Delete").highlighted)
        // Shown with its ampersand, not as an underlined mnemonic.
        compare(button("Open AI & cost").text, "Open AI && cost")
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("prompt-alert"))

        mouseClick(button("Keep"))
        TestControl.settle()
        compare(TestControl.answer, "1")
        tryVerify(() => openDialog() === null)
    }

    function test_checkBoxesAnswerAsLeftWithTheChosenButton() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askChoice("Export as Markdown",
                              ["Include audio (copied beside each note, linked from timestamps)", "Include attachments",
                               "Include transcript"], ["Choose Folder…", "Cancel"])
        tryVerify(() => openDialog() !== null)
        tryVerify(() => openDialog().opened)
        const box = find(openDialog().contentItem, (item) => item instanceof CheckBox && item.text === "Include attachments")
        verify(box !== null && box.checked, "no checked box \"Include attachments\"")
        // Laid out once drawn.
        waitForRendering(testCase)
        mouseClick(box)
        tryVerify(() => !box.checked)
        compare(JSON.stringify(App.prompts.toggleStates), "[true,false,true]")
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("prompt-alert-checkboxes"))
        mouseClick(button("Choose Folder…"))
        TestControl.settle()
        compare(TestControl.answer, "0:101")
        tryVerify(() => openDialog() === null)
    }

    function test_escapeAnswersTheFallback() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askAlert("Stop Recording?", "", ["Stop", "Cancel"])
        tryVerify(() => openDialog() !== null)
        keyClick(Qt.Key_Escape)
        TestControl.settle()
        compare(TestControl.answer, "fallback")
    }

    function test_questionsComeOneAtATime() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askAlert("First", "", ["OK"])
        TestControl.askAlert("Second", "", ["OK"])
        tryVerify(() => openDialog() !== null)
        compare(openDialog().title, "First")
        mouseClick(button("OK"))
        tryCompare(App.prompts, "title", "Second")
        tryVerify(() => openDialog() !== null && openDialog().title === "Second")
    }

    function test_aStoppedTaskTakesItsQuestionAway() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askAlert("Process Meeting?", "", ["Process", "Later"])
        tryVerify(() => openDialog() !== null)
        TestControl.stopAsking()
        compare(TestControl.answer, "fallback")
        tryVerify(() => openDialog() === null)
    }

    function test_filePanelGivesTheChosenPath() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askPanel("saveFile", "Export Notes", "/tmp", "Weekly sync.md")
        compare(App.prompts.kind, "saveFile")
        compare(App.prompts.suggestedName, "Weekly sync.md")
        // As the panel's accept does.
        App.prompts.chooseFiles(["file:///tmp/Weekly%20sync.md"])
        TestControl.settle()
        compare(TestControl.answer, "/tmp/Weekly sync.md")
        verify(!App.prompts.active)
    }

    // The name a save panel answers takes the extension of the filter shown where it has none.
    function test_aSavedNameTakesTheShownFiltersExtension_data() {
        return [
            {tag: "second filter shown", typed: "file:///tmp/Budget", filter: 1, saved: "/tmp/Budget.docx"},
            {tag: "no filter index", typed: "file:///tmp/Budget", filter: -1, saved: "/tmp/Budget.pdf"},
            {tag: "extension typed", typed: "file:///tmp/Budget.PDF", filter: 0, saved: "/tmp/Budget.PDF"},
            {tag: "other extension", typed: "file:///tmp/Budget.docx", filter: 0, saved: "/tmp/Budget.docx.pdf"},
        ]
    }
    function test_aSavedNameTakesTheShownFiltersExtension(data) {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askPanel("saveFile", "Export", "/tmp", "Budget.pdf",
                             ["PDF document (*.pdf)", "Word document (*.docx)"])
        App.prompts.chooseFiles([data.typed], data.filter)
        TestControl.settle()
        compare(TestControl.answer, data.saved)
    }

    // A second window with its own host, as the Settings window has.
    Component {
        id: otherWindowComponent
        Window {
            property alias host: otherHost
            width: 500
            height: 400
            visible: true
            PromptHost {
                id: otherHost
                anchors.fill: parent
            }
        }
    }

    function test_aQuestionShowsOverTheWindowUsedLastAndGoesWhenItCloses() {
        host = createTemporaryObject(hostComponent, testCase)
        const other = createTemporaryObject(otherWindowComponent, testCase)
        other.requestActivate()
        // Focused itself, not only beside the focused window (`active` holds for both).
        tryVerify(() => other.activeFocusItem !== null)
        TestControl.askAlert("Backup complete", "", ["Done"])
        tryVerify(() => App.prompts.window === other)
        const overOther = findChild(other.host, "promptAlert")
        tryVerify(() => overOther.visible)
        verify(openDialog() === null)

        // The window closed with its question up: the question goes with it, answered by its fallback.
        other.visible = false
        TestControl.settle()
        compare(TestControl.answer, "fallback")
        // The next one shows over the window that is left.
        TestControl.askAlert("Restore failed", "", ["OK"])
        tryVerify(() => openDialog() !== null)
        verify(!overOther.visible)
    }

    function test_cancelledPanelAnswersNothing() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askPanel("chooseFolder", "Choose a Folder for Exports", "/tmp", "")
        compare(App.prompts.kind, "chooseFolder")
        App.prompts.dismiss()
        TestControl.settle()
        compare(TestControl.answer, "fallback")
    }

    function test_savePanelOpensWithTheSuggestedNameAndAnswers() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askPanel("saveFile", "Export Notes", steadyFolder, "Weekly sync (draft).md")
        tryVerify(() => panel("promptFilePanel") !== null)
        const name = panelField("File name")
        verify(name)
        compare(name.text, "Weekly sync (draft).md")
        tryVerify(() => entry("tst_PromptHost.qml") !== null)
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("prompt-save-panel"))

        mouseClick(button("Save"))
        TestControl.settle()
        compare(TestControl.answer, steadyFolder + "/Weekly sync (draft).md")
        tryVerify(() => panel("promptFilePanel") === null)
    }

    function test_folderPanelOpensAndItsCancelAnswersNothing() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askPanel("chooseFolder", "Choose a Folder for Exports", steadyFolder, "")
        tryVerify(() => panel("promptFilePanel") !== null)
        mouseClick(button("Cancel"))
        TestControl.settle()
        compare(TestControl.answer, "fallback")
        tryVerify(() => panel("promptFilePanel") === null)
    }

    // The name typed stays while the person goes through folders, and is saved in the folder
    // shown, with Return or the panel's button; a file clicked names the one to replace.
    function test_aNameTypedIntoTheSavePanelIsSavedWhereThePersonWent_data() {
        return [{tag: "Return", accept: "Return"}, {tag: "button", accept: "Save"}]
    }
    function test_aNameTypedIntoTheSavePanelIsSavedWhereThePersonWent(data) {
        host = createTemporaryObject(hostComponent, testCase)
        const exports = TestControl.folderWith("Exports-" + data.tag, ["Reports/", "Older/", "old.pdf"])
        TestControl.askPanel("saveFile", "Export PDF", exports, "2024-05-01 Weekly sync.pdf")
        tryVerify(() => panel("promptFilePanel") !== null && entry("Reports") !== null)
        // The stem is selected, ready to be typed over.
        typeText("budget")
        compare(panelField("File name").text, "budget.pdf")

        mouseClick(entry("Older"))
        compare(panelField("File name").text, "budget.pdf")
        keyClick(Qt.Key_Return)
        tryVerify(() => shownFolder() === exports + "/Older")
        mouseClick(button("Parent Folder"))
        tryVerify(() => shownFolder() === exports && entry("Reports") !== null)
        mouseDoubleClickSequence(entry("Reports"))
        tryVerify(() => shownFolder() === exports + "/Reports")
        compare(panelField("File name").text, "budget.pdf")
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("prompt-save-panel-empty-folder"))

        if (data.accept === "Return") {
            panelField("File name").forceActiveFocus()
            keyClick(Qt.Key_Return)
        } else {
            mouseClick(button(data.accept))
        }
        TestControl.settle()
        compare(TestControl.answer, exports + "/Reports/budget.pdf")
        tryVerify(() => panel("promptFilePanel") === null)

        TestControl.askPanel("saveFile", "Export PDF", exports, "2024-05-01 Weekly sync.pdf")
        tryVerify(() => panel("promptFilePanel") !== null && entry("old.pdf") !== null)
        mouseClick(entry("old.pdf"))
        compare(panelField("File name").text, "old.pdf")
        mouseClick(button("Save"))
        TestControl.settle()
        compare(TestControl.answer, exports + "/old.pdf")
    }

    // Another program renames a file while the panel shows its folder: the listing changes in
    // place, and each entry still stands for the file it names.
    function test_anEntryStandsForItsFileAfterTheFolderChangesUnderThePanel() {
        host = createTemporaryObject(hostComponent, testCase)
        const folder = TestControl.folderWith("Changing", ["b.txt", "c.txt"])
        TestControl.askPanel("saveFile", "Export Notes", folder, "notes.md")
        tryVerify(() => panel("promptFilePanel") !== null && entry("b.txt") !== null && entry("c.txt") !== null)
        verify(TestControl.renameIn(folder, "b.txt", "d.txt"))
        tryVerify(() => entry("d.txt") !== null && entry("b.txt") === null, 10000)

        mouseClick(entry("c.txt"))
        compare(panelField("File name").text, "c.txt")
        mouseClick(entry("d.txt"))
        compare(panelField("File name").text, "d.txt")
        mouseClick(button("Save"))
        TestControl.settle()
        compare(TestControl.answer, folder + "/d.txt")
    }

    // A folder panel answers the folder picked in its list, else the one it shows, even empty;
    // never what an earlier panel chose.
    function test_aFolderPanelChoosesThePickedFolderElseTheOneShown_data() {
        return [{tag: "empty", entries: [], pick: "", expected: ""},
                {tag: "picked", entries: ["Sync/", "Recordings/"], pick: "Sync", expected: "/Sync"},
                {tag: "shown", entries: ["Sync/", "Recordings/"], pick: "", expected: ""}]
    }
    function test_aFolderPanelChoosesThePickedFolderElseTheOneShown(data) {
        host = createTemporaryObject(hostComponent, testCase)
        const earlier = TestControl.folderWith("Watched-" + data.tag, ["Inbox/"])
        TestControl.askPanel("chooseFolder", "Choose a watched folder", earlier, "")
        tryVerify(() => panel("promptFilePanel") !== null && entry("Inbox") !== null)
        mouseClick(entry("Inbox"))
        mouseClick(button("Open"))
        TestControl.settle()
        compare(TestControl.answer, earlier + "/Inbox")

        const folder = TestControl.folderWith("Synced-" + data.tag, data.entries)
        TestControl.askPanel("chooseFolder", "Choose synced folder", folder, "")
        tryVerify(() => panel("promptFilePanel") !== null && shownFolder() === folder)
        if (data.pick !== "") {
            tryVerify(() => entry(data.pick) !== null)
            mouseClick(entry(data.pick))
        } else if (data.entries.length === 0) {
            tryVerify(() => find(Overlay.overlay, (item) => item instanceof Label && item.text === "This folder is empty." && item.visible) !== null)
        }
        verify(button("Open").enabled)
        mouseClick(button("Open"))
        TestControl.settle()
        compare(TestControl.answer, folder + data.expected)
    }

    // Ctrl+L and a path: a folder opens, a file is the answer; a path with nothing there says so.
    function test_theLocationFieldOpensAFolderAndTakesAFile() {
        host = createTemporaryObject(hostComponent, testCase)
        const folder = TestControl.folderWith("Typed", ["Inner/", "song.m4a"])
        TestControl.askPanel("openFile", "Import audio", steadyFolder, "")
        tryVerify(() => panel("promptFilePanel") !== null)
        keyClick(Qt.Key_L, Qt.ControlModifier)
        tryVerify(() => panelField("Location").activeFocus)
        typeText(folder + "/Nowhere")
        keyClick(Qt.Key_Return)
        tryVerify(() => find(Overlay.overlay, (item) => item instanceof Label && item.text === "Nothing is at " + folder + "/Nowhere." && item.visible) !== null)
        compare(TestControl.answer, "")

        panelField("Location").selectAll()
        typeText(folder + "/Inner/..")
        keyClick(Qt.Key_Return)
        tryVerify(() => shownFolder() === folder)
        tryVerify(() => entry("song.m4a") !== null)
        // The keyboard goes on to the list: Home picks its first entry, Return opens it.
        keyClick(Qt.Key_Home)
        keyClick(Qt.Key_Return)
        tryVerify(() => shownFolder() === folder + "/Inner")
        mouseClick(button("Parent Folder"))
        tryVerify(() => entry("song.m4a") !== null)
        mouseDoubleClickSequence(entry("song.m4a"))
        TestControl.settle()
        compare(TestControl.answer, folder + "/song.m4a")
    }

    function test_severalFilesArePickedOneClickEach() {
        host = createTemporaryObject(hostComponent, testCase)
        const folder = TestControl.folderWith("Materials", ["agenda.pdf", "notes.txt", "photo.png"])
        TestControl.askPanel("openFiles", "Attach", folder, "")
        tryVerify(() => panel("promptFilePanel") !== null && entry("photo.png") !== null)
        verify(!button("Open").enabled)
        mouseClick(entry("photo.png"))
        mouseClick(entry("notes.txt"))
        mouseClick(entry("agenda.pdf"))
        mouseClick(entry("notes.txt"))
        mouseClick(button("Open"))
        TestControl.settle()
        compare(TestControl.answer, folder + "/photo.png|" + folder + "/agenda.pdf")
    }

    // A panel for files and folders picks both, one click each, and answers the folders as
    // they are; a double click still opens a folder.
    function test_aFilesAndFoldersPanelTakesFoldersAsTheyAre() {
        host = createTemporaryObject(hostComponent, testCase)
        const folder = TestControl.folderWith("Imports", ["Zoom call/", "Recordings/", "standup.wav"])
        TestControl.askPanel("openItems", "Import", folder, "")
        tryVerify(() => panel("promptFilePanel") !== null && entry("Zoom call") !== null && entry("standup.wav") !== null)
        mouseDoubleClickSequence(entry("Recordings"))
        tryVerify(() => shownFolder() === folder + "/Recordings")
        mouseClick(button("Parent Folder"))
        tryVerify(() => entry("Zoom call") !== null)
        mouseClick(entry("Zoom call"))
        mouseClick(entry("standup.wav"))
        mouseClick(entry("Recordings"))
        mouseClick(entry("Recordings"))
        verify(button("Open").enabled)
        mouseClick(button("Open"))
        TestControl.settle()
        compare(TestControl.answer, folder + "/Zoom call|" + folder + "/standup.wav")
    }

    function test_aStoppedTaskClosesItsPanelAndTheNextQuestionStays() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askPanel("openFile", "Attach File", "/tmp", "")
        tryVerify(() => panel("promptFilePanel") !== null)
        TestControl.stopAsking()
        compare(TestControl.answer, "fallback")
        tryVerify(() => panel("promptFilePanel") === null)


        // A panel answered elsewhere while the next question waits: closing it must not
        // answer that one.
        TestControl.askPanel("openFile", "Attach Another File", "/tmp", "")
        tryVerify(() => panel("promptFilePanel") !== null)
        TestControl.askAlert("Stop Recording?", "", ["Stop", "Cancel"])
        App.prompts.dismiss()
        TestControl.settle()
        tryVerify(() => panel("promptFilePanel") === null)
        compare(App.prompts.kind, "alert")
        tryVerify(() => openDialog() !== null && openDialog().title === "Stop Recording?")
    }

    function test_everyButtonStandsInsideAnAlertWithALongTitle() {
        host = createTemporaryObject(hostComponent, testCase)
        // A narrower alert first: the next one is laid out afresh.
        TestControl.askAlert("Exported \u201Cbudget-review\u201D", "Saved budget-review.vtt.", ["Show in Files", "Done"])
        tryVerify(() => openDialog() !== null && openDialog().opened)
        waitForRendering(testCase)
        mouseClick(button("Done"))
        TestControl.settle()
        tryVerify(() => openDialog() === null)
        TestControl.askAlert("Exported confirmed notes for \u201CDemo: Product launch sync\u201D",
                             "2 confirmed statements with 2 clips; 7 not verified.", ["Show in Files", "Done"])
        tryVerify(() => openDialog() !== null && openDialog().opened)
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("prompt-alert-long-title"))
        const dialog = openDialog()
        for (const label of ["Show in Files", "Done"]) {
            const right = button(label).mapToItem(testCase, button(label).width, 0).x
            verify(right <= dialog.x + dialog.width, label + " ends at " + right + ", the alert at " + (dialog.x + dialog.width))
        }
    }

    function test_aLongMessageWrapsInsteadOfWideningTheAlert() {
        host = createTemporaryObject(hostComponent, testCase)
        TestControl.askAlert("Notes weren't written",
                             "Gemma 4 E2B on this computer failed: Gemma 4 E2B isn't downloaded yet. Open Settings, "
                             + "AI & cost, and choose Set up private AI. Your transcript and rough notes are saved.",
                             ["Try again", "Not now"])
        tryVerify(() => openDialog() !== null)
        // Unwrapped, the message is twice as wide as the window.
        verify(openDialog().width <= 480, "the alert is " + openDialog().width + " wide")
        compare(openDialog().x, (testCase.width - openDialog().width) / 2)
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("prompt-alert-long"))
    }
}
