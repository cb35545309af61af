import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The preparation sheet: "Prep" on a home row opens it for that meeting, with nothing related
// yet, and "Open meeting draft" makes and shows the meeting's draft; a meeting of the same title
// in the library is a card, opened from there; "Done" closes it; a related meeting whose
// statements were confirmed against its audio gives the brief its bullets and its card a
// decision, a follow-up to tick off and a pinned passage; the brief is copied, and "Open" on a
// bullet shows its meeting.
TestCase {
    id: testCase
    name: "MeetingPreparationView"
    when: windowShown
    visible: true
    width: 1180
    height: 760

    Component {
        id: content
        ContentView { anchors.fill: parent }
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
    function button(item, name) {
        return find(item, (c) => c.visible && c.Accessible.name === name && c.clicked !== undefined)
    }
    function shownText(item, text) { return find(item, (c) => c.visible && c.text === text) }
    function sheetOf(view) {
        const sheet = findChild(view, "preparationSheet")
        tryCompare(sheet, "opened", true)
        return sheet
    }

    function cleanup() {
        App.preparation.done()
        TestControl.setCalendarConnected(false)
        TestControl.settle()
    }

    function test_prepOnAHomeRowOpensTheSheetAndTheDraftIsMadeAndShown() {
        const view = createTemporaryObject(content, testCase)
        App.library.showHome()
        TestControl.setCalendarConnected(true)
        const section = findChild(view, "upcomingSection")
        tryCompare(section, "visible", true)
        const made = TestControl.count("newMeeting")
        waitForRendering(view)
        mouseClick(button(section, "Prep"))
        const sheet = sheetOf(view)
        const popup = sheet.contentItem.parent
        verify(shownText(popup, "Prepare for \u2068Launch review\u2069"))
        verify(shownText(popup, "No related meetings yet"))
        verify(shownText(popup, "Start notes to make a draft for this meeting."))
        verify(!shownText(popup, "Brief"))
        waitForRendering(popup)
        grabImage(popup).save(TestControl.artifactPath("preparation-nothing-related"))

        mouseClick(button(popup, "Open meeting draft"))
        tryCompare(sheet, "visible", false)
        compare(App.preparation.shown, false)
        compare(TestControl.count("newMeeting"), made + 1)
        compare(App.library.destination, "meeting")
        verify(App.library.selectedMeetingID !== "")
    }

    function test_aRelatedMeetingIsACardThatOpensItAndDoneCloses() {
        const view = createTemporaryObject(content, testCase)
        App.library.showHome()
        TestControl.prepareFor("Budget review")
        const sheet = sheetOf(view)
        const popup = sheet.contentItem.parent
        verify(shownText(popup, "Prepare for \u2068Budget review\u2069"))
        verify(shownText(popup, "Brief"))
        verify(shownText(popup, "Nothing to carry forward yet: no decisions, open action items, questions or term notes in the related meetings."))
        verify(!button(popup, "Copy as Markdown"))
        verify(shownText(popup, "No confirmed decisions, follow-ups or pinned audio yet."))
        compare(App.preparation.cards.length, 1)
        waitForRendering(popup)
        grabImage(popup).save(TestControl.artifactPath("preparation-related-card"))

        const cardID = App.preparation.cards[0].meetingID
        mouseClick(button(popup, "Open \u2068Budget review\u2069"))
        tryCompare(sheet, "visible", false)
        compare(App.library.destination, "meeting")
        compare(App.library.selectedMeetingID, cardID)

        TestControl.prepareFor("Budget review")
        tryCompare(sheet, "opened", true)
        waitForRendering(popup)
        mouseClick(button(popup, "Done"))
        tryCompare(sheet, "visible", false)
        compare(App.preparation.shown, false)
    }

    function test_aConfirmedMeetingFillsTheBriefAndItsCard() {
        const view = createTemporaryObject(content, testCase)
        App.library.showHome()
        const earlier = DetailTestControl.meeting("ready")
        DetailTestControl.confirmNotes(earlier)
        TestControl.prepareFor("Design review")
        const sheet = sheetOf(view)
        const popup = sheet.contentItem.parent
        verify(shownText(popup, "From 1 earlier meeting on this computer. Open jumps to the cited moment."))
        verify(shownText(popup, "Decisions last time"))
        verify(shownText(popup, "Open action items"))
        verify(shownText(popup, "Follow-ups to revisit"))
        verify(shownText(popup, "▶ The budget is tight this quarter."))
        const followUp = find(popup, (c) => c.visible && c.text === "Ana sends the slides." && c.checkable === true)
        verify(followUp)
        verify(!followUp.checked)
        waitForRendering(popup)
        grabImage(popup).save(TestControl.artifactPath("preparation-brief"))

        mouseClick(followUp)
        tryCompare(App.preparation.cards[0].followUps[0], "done", true)
        const copies = DetailTestControl.count("copied")
        mouseClick(button(popup, "Copy as Markdown"))
        compare(DetailTestControl.count("copied"), copies + 1)
        verify(button(popup, "Copied"))

        const open = find(popup, (c) => c.visible && c.text === "Open" && c.flat === true)
        verify(open)
        mouseClick(open)
        tryCompare(sheet, "visible", false)
        compare(App.library.selectedMeetingID, earlier)
        compare(App.library.destination, "meeting")
    }
}
