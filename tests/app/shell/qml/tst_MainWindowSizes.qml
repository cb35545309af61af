import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The main window on a laptop's screen: at 1280x800 and 1024x700, and at what a maximised
// window keeps of them under a title bar and a panel. Each view and sheet fits inside the
// window, the meeting's passage list keeps a readable height and nothing is drawn over the
// detail pane's footer; each sheet shows its title once, clear of its edges, and the sheets of
// what the meeting holds lay their parts out without overlap, frame their fields and keep their
// lists readable.
TestCase {
    id: testCase
    name: "MainWindowSizes"
    when: windowShown
    visible: true

    Component {
        id: mainWindow
        Main {}
    }

    // Screens as a person has them, and the window they give: the whole screen, or maximised.
    readonly property var sizes: [
        { "name": "1280x800", "width": 1280, "height": 800 },
        { "name": "1280x800-maximised", "width": 1280, "height": 728 },
        { "name": "1024x700", "width": 1024, "height": 700 },
        { "name": "1024x700-maximised", "width": 1024, "height": 640 },
    ]
    // Below this a list shows about two passages and reads as broken.
    readonly property real readableHeight: 120
    // Nearer a sheet's edge than this its heading reads as cut off.
    readonly property real margin: 12

    property var window: null

    function cleanup() {
        App.library.dismissSheet()
        DetailTestControl.endWork()
        DetailTestControl.reportFreeSpace(-1)
    }

    function open(size) {
        window = createTemporaryObject(mainWindow, testCase)
        verify(window)
        window.width = size.width
        window.height = size.height
        tryVerify(() => window.width === size.width && window.height === size.height)
        return window
    }

    function grab(name) {
        waitForRendering(window.contentItem)
        grabImage(window.contentItem.parent).save(TestControl.artifactPath("window-" + name))
    }

    // The item's rectangle in the window's content.
    function area(item) {
        const at = item.mapToItem(window.contentItem, 0, 0)
        return { "top": at.y, "bottom": at.y + item.height, "left": at.x, "right": at.x + item.width }
    }

    // A call of both sides and forty passages, once the pane shows it as stored: the pane exists
    // before the call's recordings and notes reach it, and until then offers nothing that needs them.
    function showCall() {
        const id = DetailTestControl.meeting("twoTracks")
        App.library.openMeeting(id)
        TestControl.settle()
        tryVerify(() => findChild(window.contentItem, "meetingDetailPane") !== null)
        const pane = findChild(window.contentItem, "meetingDetailPane")
        tryCompare(App.meetingDetail, "exists", true)
        const list = findChild(pane, "passageList")
        tryVerify(() => list.count === 40, 5000, "the pane lists the call's passages")
        waitForItemPolished(pane)
        return pane
    }

    // Presses a button of the window as a person does, once it is there and enabled.
    function press(item, name) {
        verify(item, name + " is there")
        tryVerify(() => item.visible && item.enabled, 5000, name + " is offered")
        mouseClick(item)
        TestControl.settle()
    }

    // Chooses `key` of the meeting's More menu.
    function chooseMore(key) {
        const pane = findChild(window.contentItem, "meetingDetailPane")
        press(findChild(pane, "moreButton"), "More")
        const menu = findChild(pane, "moreMenu")
        tryCompare(menu, "opened", true)
        press(findChild(menu, "menu_" + key), key)
        tryCompare(menu, "visible", false)
    }

    function test_theMeetingsPassagesStayReadableAboveTheFooter_data() {
        return sizes.map((size) => ({ "tag": size.name, "size": size }))
    }

    function test_theMeetingsPassagesStayReadableAboveTheFooter(data) {
        open(data.size)
        const pane = showCall()
        const list = findChild(pane, "passageList")
        waitForItemPolished(list)
        TestControl.settle()
        waitForRendering(window.contentItem)
        grab("meeting-" + data.tag)

        const footer = area(findChild(pane, "footer"))
        const passages = area(list)
        verify(list.visible, "the passage list is shown")
        verify(passages.bottom - passages.top >= readableHeight,
               "the passage list is " + (passages.bottom - passages.top) + " px high")
        verify(passages.bottom <= footer.top, "the passages end at " + passages.bottom + ", the footer starts at " + footer.top)
        verify(area(findChild(pane, "transcriptPane")).bottom <= footer.top + 0.5, "the transcript column ends above the footer")
        verify(area(findChild(pane, "notesWorkspace")).bottom <= footer.top + 0.5, "the notes end above the footer")
        verify(footer.bottom <= window.contentItem.height, "the footer is inside the window")
    }

    // While a meeting records, its live transcript takes the transcript column: however little
    // height the recording's block leaves it, nothing of it is drawn past the footer.
    function test_theLiveTranscriptEndsAboveTheFooter_data() {
        return sizes.map((size) => ({ "tag": size.name, "size": size }))
    }

    function test_theLiveTranscriptEndsAboveTheFooter(data) {
        open(data.size)
        App.library.openMeeting(DetailTestControl.meeting("recording"))
        TestControl.settle()
        tryVerify(() => findChild(window.contentItem, "liveTranscriptPanel") !== null)
        const pane = findChild(window.contentItem, "meetingDetailPane")
        const column = findChild(pane, "transcriptColumn")
        waitForItemPolished(pane)
        TestControl.settle()
        waitForRendering(window.contentItem)
        grab("recording-" + data.tag)

        const footer = area(findChild(pane, "footer"))
        const rows = findChild(pane, "liveRows")
        // The view that shows the passages: the nearest one around them that clips what it
        // holds, else their column.
        let view = rows.parent
        while (view !== column && !view.clip) view = view.parent
        const shown = area(view)
        verify(area(column).bottom <= footer.top + 0.5, "the transcript column ends at " + area(column).bottom + ", the footer starts at " + footer.top)
        verify(shown.bottom <= area(column).bottom + 0.5, "the live transcript is shown down to " + shown.bottom + ", its column ends at " + area(column).bottom)
        // What does not fit is scrolled to, never drawn past the view; the passages keep their room.
        const below = area(rows).bottom - shown.bottom
        const scrolls = (view.contentHeight || 0) - view.height
        verify(below <= 0.5 || scrolls >= below - 0.5,
               "the live passages end " + below + " px below what shows them, which scrolls " + scrolls + " px")
        verify(rows.height >= readableHeight, "the live passages are " + rows.height + " px high")
    }

    // A recording on a disk with little room: the band of notices scrolls on a laptop, and the
    // low-space notice's "Open Storage" stays clear of the band's scroll bar. Stopping the
    // recording then takes the recording's notices out of the band while it scrolls.
    function test_theLowSpaceNoticeKeepsItsButtonClearOfTheScrollBar_data() {
        return sizes.map((size) => ({ "tag": size.name, "size": size }))
    }

    function test_theLowSpaceNoticeKeepsItsButtonClearOfTheScrollBar(data) {
        open(data.size)
        DetailTestControl.reportFreeSpace(600000000)
        App.library.openMeeting(DetailTestControl.meeting("recording"))
        TestControl.settle()
        const pane = findChild(window.contentItem, "meetingDetailPane")
        tryVerify(() => {
            TestControl.settle()
            const notice = findChild(pane, "recordingSpaceNotice")
            return notice !== null && notice.visible && notice.actionText === "Open Storage"
        }, 5000)
        const notice = findChild(pane, "recordingSpaceNotice")
        const band = findChild(pane, "noticeBand")
        tryVerify(() => band.scrolls, 5000, "the band of notices scrolls")
        const bar = band.ScrollBar.vertical
        let button = null
        for (let index = 0; index < notice.children.length; ++index) {
            const child = notice.children[index]
            if (child instanceof Button && child.visible) button = child
        }
        verify(button, "the notice has its button")
        waitForItemPolished(pane)
        TestControl.settle()
        // The rows make room once the layout pass that made the band scroll is over.
        const clear = () => bar.visible && area(button).right <= area(bar).left + 0.5
        for (let tries = 0; tries < 50 && !clear(); ++tries) wait(100)
        verify(clear(), "\"Open Storage\" ends at " + area(button).right + ", the band's scroll bar starts at " + area(bar).left)
        // Scrolled down to the notice, as a person reaching its button.
        band.contentY = band.contentHeight - band.height
        grab("recording-low-space-" + data.tag)
        verify(area(button).bottom <= area(band).bottom + 0.5, "the band scrolls down to \"Open Storage\"")

        DetailTestControl.endWork()
        TestControl.settle()
        tryVerify(() => findChild(pane, "recordingSpaceNotice") === null || !notice.visible, 5000)
        waitForItemPolished(pane)
        TestControl.settle()
        waitForRendering(window.contentItem)
        verify(band.scrolls || band.clearWidth === band.width, "the rows take the band's width once it no longer scrolls")
    }

    // Each sheet a meeting or the sidebar opens, opened and closed as a person does.
    readonly property var sheets: [
        { "name": "story-chapters", "object": "storyChaptersSheet",
          "open": () => App.meetingDetail.secondary("storyChapters"), "close": () => App.storyChapters.close() },
        { "name": "story-chapter-editor", "object": "storyChaptersSheet",
          "open": () => {
              App.meetingDetail.secondary("storyChapters")
              TestControl.settle()
              App.storyChapters.newChapter()
          },
          "close": () => {
              App.storyChapters.closeEditor()
              App.storyChapters.close()
          } },
        { "name": "recording-setup", "object": "recordingSetupSheet",
          "open": () => App.meetingDetail.checkRecording(), "close": () => App.onboarding.sheet.close() },
        { "name": "ask-your-meetings", "object": "libraryAskSheet",
          "open": () => App.library.openLibraryAsk(), "close": () => App.ask.close() },
        { "name": "recording-recovery", "object": "recordingRecoverySheet",
          "open": () => App.library.openRecordingRecovery(), "close": () => App.library.recovery.close() },
        { "name": "reviewed-follow-ups", "object": "reviewedFollowUpsSheet",
          "open": () => App.library.openReviewedFollowUps(), "close": () => App.reviewedFollowUps.done() },
        { "name": "project-history", "object": "projectHistorySheet",
          "open": () => App.home.openProjectHistory(), "close": () => App.projectHistory.done() },
        { "name": "follow-up-plan", "object": "followUpPlanSheet",
          "open": () => openFollowUp((index) => App.reviewedFollowUps.planItem(index)),
          "close": () => {
              App.reviewedFollowUps.plan.close()
              App.reviewedFollowUps.done()
          } },
        { "name": "follow-up-task-folder", "object": "followUpReminderSheet",
          "open": () => openFollowUp((index) => App.reviewedFollowUps.remindItem(index)),
          "close": () => {
              App.reviewedFollowUps.reminder.close()
              App.reviewedFollowUps.done()
          } },
        { "name": "recording-consent", "object": "consentInfoDialog",
          "open": () => {
              const pane = findChild(window.contentItem, "meetingDetailPane")
              press(findChild(pane, "consentButton"), "Recording consent")
              const menu = findChild(pane, "consentMenu")
              tryCompare(menu, "opened", true)
              press(findChild(menu, "menu_aboutConsent"), "About recording consent")
          },
          "close": () => press(findChild(window, "consentInfoDone"), "Done") },
        // These show what the meeting holds, so they are opened by the pane's own buttons and
        // their content (`content`) is checked too, with the part that scrolls (`list`) where
        // there is one.
        { "name": "ask-this-meeting", "object": "meetingQuestionsSheet", "content": "meetingQuestions",
          "list": "meetingQuestionList",
          "open": () => press(findChild(window.contentItem, "action_ask"), "Ask"),
          "close": () => App.meetingQuestions.close() },
        { "name": "compare-models", "object": "comparisonSheet", "content": "comparison", "list": "comparisonResults",
          "open": () => chooseMore("compareModels"), "close": () => App.comparison.close() },
        { "name": "follow-up-draft", "object": "followUpDraftSheet", "content": "followUpDraft",
          "list": "followUpDraftText",
          "open": () => chooseMore("followUp"), "close": () => App.followUpDraft.done() },
        { "name": "term-note", "object": "termNoteSheet", "content": "termNote",
          "open": () => {
              press(findChild(window.contentItem, "segment_My notes"), "My notes")
              press(findChild(window.contentItem, "addTermNoteButton"), "Add term note")
          },
          "close": () => App.termNote.cancel() },
        { "name": "passage-repair", "object": "passageRepairSheet", "content": "passageRepair",
          "open": () => {
              const list = findChild(window.contentItem, "passageList")
              list.positionViewAtBeginning()
              press(findChild(list.itemAtIndex(0), "repairButton"), "Repair words")
          },
          "close": () => App.passageRepair.done() },
        { "name": "rewrite-notes", "object": "noteRewriteSheet", "content": "noteRewrite", "list": "rewriteTexts",
          "open": () => {
              press(findChild(window.contentItem, "segment_Enhanced"), "Enhanced")
              press(findChild(window.contentItem, "rewriteButton"), "Rewrite…")
          },
          "close": () => App.noteRewrite.close() },
    ]

    // The shown texts of `item` and below that read `text`.
    function shownTexts(item, text) {
        if (!item || !item.visible) return []
        let found = item.text === text && item.font !== undefined && item.clicked === undefined ? [item] : []
        for (let index = 0; index < item.children.length; ++index)
            found = found.concat(shownTexts(item.children[index], text))
        return found
    }

    // The sheet shows its title once; where it is the sheet's own heading, clear of its edges.
    function checkTitle(sheet, drawn, title) {
        const shown = shownTexts(drawn, title)
        compare(shown.length, 1, sheet.name + " shows its title \"" + title + "\" once")
        if (shown[0].Accessible.role !== Accessible.Heading) return
        const at = shown[0].mapToItem(drawn, 0, 0)
        verify(at.x >= margin && at.y >= margin,
               sheet.name + "'s heading starts at " + at.x + ", " + at.y + " of the sheet, at its edge")
    }

    // Opens the reviewed follow-ups and then `openRow` of its first action, once it is listed.
    function openFollowUp(openRow) {
        App.library.openReviewedFollowUps()
        tryVerify(() => {
            TestControl.settle()
            return App.reviewedFollowUps.rows.length > 0
        }, 5000, "the meeting's confirmed action is listed")
        openRow(0)
    }

    // The shown fields of `item` and below that a person types in and that draw no frame.
    function framelessFields(item) {
        if (!item || !item.visible) return []
        let found = item.readOnly === false && item.enabled && item.placeholderText !== undefined
            && (!item.background || !item.background.visible) ? [item] : []
        for (let index = 0; index < item.children.length; ++index)
            found = found.concat(framelessFields(item.children[index]))
        return found
    }

    // The visible parts of the sheet's content, one below the other inside it, each field to type
    // in framed, and its list, if it has one, at a readable height.
    function checkContent(sheet, popup) {
        const content = findChild(popup.contentItem, sheet.content)
        verify(content, sheet.name + " shows its content")
        waitForItemPolished(content)
        const end = content.mapToItem(popup.contentItem, 0, content.height).y
        verify(end <= popup.contentItem.height + 0.5,
               sheet.name + "'s content ends at " + end + ", below the sheet's " + popup.contentItem.height)
        let above = null
        for (let index = 0; index < content.children.length; ++index) {
            const part = content.children[index]
            if (!part.visible || part.height <= 0) continue
            verify(part.y >= -0.5 && part.y + part.height <= content.height + 0.5,
                   sheet.name + "'s part " + index + " of " + part.height + " px at " + part.y
                   + " reaches out of its " + content.height + " px")
            if (above) {
                verify(part.y >= above.y + above.height - 0.5,
                       sheet.name + "'s part " + index + " at " + part.y + " is drawn over the one above, which ends at "
                       + (above.y + above.height))
            }
            above = part
        }
        const frameless = framelessFields(content).map((field) => field.Accessible.name || field.objectName)
        compare(frameless.join(", "), "", sheet.name + " draws a frame round each field to type in")
        if (!sheet.list) return
        const list = findChild(content, sheet.list)
        verify(list && list.visible, sheet.name + " shows " + sheet.list)
        verify(list.height >= readableHeight, sheet.name + "'s " + sheet.list + " is " + list.height + " px high")
    }

    function test_eachSheetFitsInTheWindow_data() {
        return sizes.map((size) => ({ "tag": size.name, "size": size }))
    }

    function test_eachSheetFitsInTheWindow(data) {
        open(data.size)
        const id = showCall().meetingID
        // Confirmed statements, which the follow-up draft holds.
        DetailTestControl.confirmNotes(id)
        TestControl.settle()
        const frame = window.contentItem.parent
        for (const sheet of sheets) {
            sheet.open()
            TestControl.settle()
            let popup = null
            tryVerify(() => {
                // A sheet is no visual child of the window's content, but the window holds it.
                popup = findChild(window, sheet.object)
                return popup !== null && popup.opened
            }, 5000, sheet.name + " opens")
            grab("sheet-" + sheet.name + "-" + data.tag)
            // Where it is drawn: the item that holds its content, whatever it is centred in.
            const drawn = popup.contentItem.parent
            const at = drawn.mapToItem(frame, 0, 0)
            verify(at.x >= 0 && at.y >= 0, sheet.name + " starts at " + at.x + ", " + at.y)
            verify(at.x + drawn.width <= frame.width && at.y + drawn.height <= frame.height,
                   sheet.name + " of " + drawn.width + "x" + drawn.height + " at " + at.x + ", " + at.y
                   + " reaches past the window of " + frame.width + "x" + frame.height)
            if (popup.title) checkTitle(sheet, drawn, popup.title)
            if (sheet.content) checkContent(sheet, popup)
            sheet.close()
            TestControl.settle()
            tryVerify(() => !popup.visible, 5000, sheet.name + " closes")
        }
    }

    function test_homeFitsInTheWindow_data() {
        return sizes.map((size) => ({ "tag": size.name, "size": size }))
    }

    function test_homeFitsInTheWindow(data) {
        open(data.size)
        App.library.showHome()
        TestControl.settle()
        grab("home-" + data.tag)
        const column = findChild(window.contentItem, "detailColumn")
        verify(area(column).bottom <= window.contentItem.height)
        verify(area(column).right <= window.contentItem.width)
    }
}
