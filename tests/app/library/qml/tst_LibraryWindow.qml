import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The main window's content as a person uses it, over the test app's library of four meetings
// (two tagged "budget", "Design sync" in the folder "Design").
TestCase {
    id: testCase
    name: "LibraryWindow"
    when: windowShown
    visible: true
    width: 1180
    height: 760

    Component {
        id: content
        ContentView { anchors.fill: parent }
    }

    // Runs the app's loop until the list shows `count` rows (the store and the search finish
    // their work on workers).
    function waitForCount(list, count) {
        tryVerify(() => {
            TestControl.settle()
            return list.count === count
        }, 5000, "the list shows " + count + " rows, not " + list.count + ": " + titles(list))
        waitForItemPolished(list)
    }

    function titles(list) {
        const shown = []
        for (let row = 0; row < list.count; ++row) {
            const item = list.itemAtIndex(row)
            if (item) shown.push(item.title)
        }
        return shown
    }

    function rowTitled(list, title) {
        for (let row = 0; row < list.count; ++row) {
            const item = list.itemAtIndex(row)
            if (item && item.title === title) return item
        }
        return null
    }

    function folderRow(view, name) {
        const rows = findAll(view, (item) => item.accessibleName !== undefined && item.title === name)
        return rows.length > 0 ? rows[0] : null
    }

    function findAll(item, test) {
        let found = []
        if (!item) return found
        if (test(item)) found.push(item)
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) found = found.concat(findAll(children[i], test))
        return found
    }

    function showMeetings() {
        const view = createTemporaryObject(content, testCase)
        verify(view)
        App.library.selectFolder("all")
        App.library.search = ""
        App.library.clearTags()
        TestControl.settle()
        const list = findChild(view, "libraryList")
        verify(list)
        waitForCount(list, 4)
        waitForItemPolished(list)
        waitForRendering(view)
        return view
    }

    function test_theSidebarListsTheLibraryNewestFirst() {
        const view = showMeetings()
        const list = findChild(view, "libraryList")
        compare(titles(list), ["Budget review", "Design sync", "Hiring debrief", "Quarterly planning"])
        verify(folderRow(view, "All meetings"))
        verify(folderRow(view, "Design"))
        compare(findChild(view, "searchField").Accessible.name, App.library.searchPrompt)
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("library-window-sidebar"))
    }

    function test_typingASearchNarrowsTheList() {
        const view = showMeetings()
        const list = findChild(view, "libraryList")
        const search = findChild(view, "searchField")
        mouseClick(search)
        for (const key of "hiring") keyClick(key)
        TestControl.settle()
        compare(App.library.search, "hiring")
        waitForCount(list, 1)
        compare(list.itemAtIndex(0).title, "Hiring debrief")
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("library-window-search"))
        search.selectAll()
        keyClick(Qt.Key_Backspace)
        waitForCount(list, 4)
    }

    function test_aFolderAndATagFilterNarrowTheList() {
        const view = showMeetings()
        const list = findChild(view, "libraryList")
        const design = folderRow(view, "Design")
        verify(design)
        mouseClick(design)
        TestControl.settle()
        waitForCount(list, 1)
        compare(list.itemAtIndex(0).title, "Design sync")
        verify(design.selected)

        mouseClick(folderRow(view, "All meetings"))
        TestControl.settle()
        waitForCount(list, 4)
        App.library.toggleTag("budget")
        TestControl.settle()
        waitForCount(list, 2)
        compare(titles(list), ["Budget review", "Hiring debrief"])
        verify(App.library.tagsChosen)
        App.library.clearTags()
        TestControl.settle()
        waitForCount(list, 4)
    }

    // A folder's row opens the folders' one menu for that folder, by a right click and by the
    // menu key: "Rename…" opens the rename prompt of that very folder, and the built-in rows
    // have no menu.
    function test_aFolderRowsMenuActsOnThatFolder() {
        const view = showMeetings()
        const menu = findChild(view, "folderMenu")
        verify(menu)
        const design = folderRow(view, "Design")
        verify(design)
        mouseClick(folderRow(view, "All meetings"), 10, 10, Qt.RightButton)
        TestControl.settle()
        verify(!menu.opened)
        mouseClick(design, design.width / 2, design.height / 2, Qt.RightButton)
        tryVerify(() => menu.opened)
        compare(menu.filter, design.filter)
        compare(menu.itemAt(0).text, "Rename\u2026")
        compare(menu.itemAt(1).text, "Delete folder\u2026")
        menu.itemAt(0).triggered()
        menu.close()
        TestControl.settle()
        tryVerify(() => App.library.folderPromptOpen)
        compare(App.library.folderPromptTitle, "Rename \u201c\u2068Design\u2069\u201d")
        App.library.cancelFolderPrompt()
        TestControl.settle()
        design.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => menu.opened)
        compare(menu.filter, design.filter)
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("library-folder-menu"))
        menu.close()
    }

    function test_clickingAMeetingOpensIt() {
        const view = showMeetings()
        const list = findChild(view, "libraryList")
        const row = rowTitled(list, "Design sync")
        verify(row)
        mouseClick(row)
        TestControl.settle()
        compare(App.library.destination, "meeting")
        compare(App.library.selectedMeetingID, row.meetingID)
        const pane = findAll(findChild(view, "detailColumn"), (item) => item.meetingID === row.meetingID)
        verify(pane.length > 0)
    }

    // A title an assistant or a paste made of markup is shown as typed: no image is drawn, no
    // font grows, no link is made, in the list, its tooltip and the meeting's header.
    function test_aTitleOfMarkupIsShownAsTyped() {
        const view = showMeetings()
        const list = findChild(view, "libraryList")
        const row = rowTitled(list, "Design sync")
        verify(row)
        const id = row.meetingID
        mouseClick(row)
        TestControl.settle()
        const field = findAll(findChild(view, "detailColumn"), (item) => item.objectName === "titleField")[0]
        verify(field)
        const hostile = '<img src="file:///usr/share/pixmaps/debian-logo.png" width="300" height="200">'
                      + '<font size="100">Q</font> <a href="https://example.invalid">link</a>'
        field.text = hostile
        field.textEdited()
        TestControl.settle()
        try {
            checkShownAsTyped(view, list, hostile)
        } finally {
            field.text = "Design sync"
            field.textEdited()
            TestControl.settle()
            tryVerify(() => { TestControl.settle(); return rowTitled(list, "Design sync") !== null })
        }
        compare(rowTitled(list, "Design sync").meetingID, id)
    }

    function checkShownAsTyped(view, list, hostile) {
        let shown = null
        tryVerify(() => {
            TestControl.settle()
            shown = rowTitled(list, hostile)
            return shown !== null
        }, 5000, "the list shows the new title")
        waitForRendering(view)
        const drawn = findAll(shown, (item) => item.text === hostile && item.contentHeight !== undefined)
        verify(drawn.length > 0, "a text of the row shows the title")
        for (const text of drawn) {
            verify(text.contentHeight < 40, "the title is drawn " + text.contentHeight + " px tall")
            compare(text.hoveredLink, "")
            compare(text.linkAt(text.width / 2, text.height / 2), "")
        }
        verify(shown.height < 80, "the row is " + shown.height + " px tall")
        grabImage(view).save(TestControl.artifactPath("library-window-markup-title"))
    }

    // A right click on a meeting opens the list's one move-to-folder menu for that meeting;
    // choosing a folder files it there.
    function test_aMeetingsContextMenuMovesItToAFolder() {
        const view = showMeetings()
        const list = findChild(view, "libraryList")
        const row = rowTitled(list, "Hiring debrief")
        verify(row)
        const hiring = row.meetingID
        const menu = findChild(view, "moveMenu")
        verify(menu)
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
        tryVerify(() => menu.opened)
        compare(menu.meetingID, hiring)
        const folders = menu.menuAt(0)
        verify(folders)
        folders.open()
        tryVerify(() => folders.opened)
        let design = null
        for (let index = 0; index < folders.count; ++index) {
            if (folders.itemAt(index).text === "\u2068Design\u2069") design = folders.itemAt(index)
        }
        verify(design, "the menu offers the folder Design")
        // "New folder…" stands apart from the folders, after a line.
        const newFolder = folders.itemAt(folders.count - 1)
        compare(newFolder.text, "New folder\u2026")
        verify(findChild(newFolder, "dividerLine").visible)
        verify(!findChild(design, "dividerLine").visible)
        design.triggered()
        menu.close()
        TestControl.settle()
        tryVerify(() => folderRow(view, "Design").count === 2)
        mouseClick(folderRow(view, "Design"))
        waitForCount(list, 2)
        compare(titles(list), ["Design sync", "Hiring debrief"])
        App.library.moveMeeting(hiring, "")
        TestControl.settle()
    }

    // The library tools menu keeps its imports apart from the library-wide reviews by a line.
    function test_theLibraryToolsMenuDividesImportsFromReviews() {
        const view = showMeetings()
        const menu = findChild(view, "libraryToolsMenu")
        verify(menu)
        mouseClick(findChild(view, "libraryTools"))
        tryVerify(() => menu.opened)
        const lines = []
        for (let index = 0; index < menu.count; ++index) {
            const item = menu.itemAt(index)
            if (findChild(item, "dividerLine").visible) lines.push(item.text)
        }
        compare(lines, ["Reviewed follow-ups\u2026"])
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("library-tools-menu"))
        menu.close()
    }

    // The sample conversation is installed from the home screen, then deleted through the
    // confirmation while another meeting is selected: the confirmation acts on the meeting it
    // was opened for.
    function test_theDemoMeetingIsInstalledAndItsDeleteConfirmationDeletesOnlyIt() {
        const view = showMeetings()
        const list = findChild(view, "libraryList")
        mouseClick(findChild(view, "homeButton"))
        TestControl.settle()
        compare(App.library.destination, "home")
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("library-window-home"))
        // The library has meetings of its own, so the setup prompt that offers the sample is
        // not shown; the sample is explored as the prompt's button does.
        compare(findChild(view, "setupPrompt").visible, App.home.showsSetupPrompt)
        App.home.exploreSample()
        TestControl.settle()
        compare(App.home.demoError, "")
        waitForCount(list, 5)
        compare(App.library.destination, "meeting")
        const demo = rowTitled(list, "Demo: Product launch sync")
        verify(demo, "the sample conversation is in the library")
        compare(App.library.selectedMeetingID, demo.meetingID)

        App.library.requestDelete(demo.meetingID)
        TestControl.settle()
        verify(App.library.deleteOpen)
        tryVerify(() => {
            const button = findChild(Overlay.overlay, "deleteMeetingButton")
            return button && button.visible
        })
        // It says what goes, and that it cannot be brought back.
        compare(findChild(Overlay.overlay, "deleteMeetingMessage").text,
                "Nolt removes its notes, transcript, recordings and attached files from this computer. This can't be undone.")
        const planning = rowTitled(list, "Quarterly planning")
        App.library.openMeeting(planning.meetingID)
        TestControl.settle()
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("library-window-delete"))
        mouseClick(findChild(Overlay.overlay, "deleteMeetingButton"))
        TestControl.settle()
        waitForCount(list, 4)
        verify(rowTitled(list, "Quarterly planning"))
        verify(!rowTitled(list, "Demo: Product launch sync"))
        verify(!App.library.deleteOpen)
        // The deleted meeting's row leaves no unnamed row for a screen reader.
        const shownRows = Array.from(list.contentItem.children).filter(
            (item) => item.meetingID !== undefined && item.visible && TestControl.accessibleInTree(item))
        compare(shownRows.map((item) => item.Accessible.name).filter((name) => name.startsWith(App.isolated("") + ", ")), [])
        compare(shownRows.length, 4)
    }

    function test_theMeetingDestinationWithoutASelectionInvitesAFirstNote() {
        const view = showMeetings()
        TestControl.selectNoMeeting()
        mouseClick(folderRow(view, "All meetings"))
        TestControl.settle()
        compare(App.library.destination, "meeting")
        compare(App.library.selectedMeetingID, "")
        const empty = findChild(view, "noSelection")
        verify(empty.visible)
        verify(findChild(view, "emptyNewMeeting").visible)
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("library-window-no-selection"))
        const list = findChild(view, "libraryList")
        mouseClick(findChild(view, "emptyNewMeeting"))
        TestControl.settle()
        waitForCount(list, 5)
        verify(App.library.selectedMeetingID !== "")
        App.library.requestDelete(App.library.selectedMeetingID)
        TestControl.settle()
        App.library.confirmDelete()
        TestControl.settle()
        waitForCount(list, 4)
    }

    // The toolbar's "Reviewed follow-ups" opens the follow-ups window, not a sheet.
    function test_theToolbarOpensReviewedFollowUps() {
        const view = showMeetings()
        const tool = findChild(view, "reviewedFollowUpsTool")
        verify(tool)
        compare(tool.Accessible.name, "Reviewed follow-ups")
        mouseClick(tool)
        TestControl.settle()
        tryVerify(() => App.reviewedFollowUps.shown)
        compare(App.library.sheet, "")
        App.reviewedFollowUps.done()
        TestControl.settle()
        tryVerify(() => !App.reviewedFollowUps.shown)
    }

    function test_theWindowAlertSitsInTheDetailColumnNotOverTheSidebar() {
        const view = showMeetings()
        // A narrow window, where a window-centred alert would reach over the sidebar.
        testCase.width = 640
        waitForRendering(view)
        // A folder that exists already: the prompt closes and the alert says so.
        App.library.openNewFolder()
        App.library.folderName = "Design"
        App.library.commitFolderPrompt()
        TestControl.settle()
        verify(App.library.alert !== "")
        const alert = findChild(view, "windowAlert")
        verify(alert)
        tryVerify(() => alert.opened)
        const sidebar = findChild(view, "sidebar")
        const column = findChild(view, "detailColumn")
        compare(alert.parent, column)
        const left = column.mapToItem(view, alert.x, 0).x
        verify(left >= sidebar.width, "the alert starts at " + left + ", inside the sidebar of " + sidebar.width)
        verify(alert.x + alert.width <= column.width + 1, "the alert reaches past the column")
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("library-window-alert"))
        mouseClick(findChild(alert, "alertOK"))
        TestControl.settle()
        compare(App.library.alert, "")
        testCase.width = 1180
    }
}
