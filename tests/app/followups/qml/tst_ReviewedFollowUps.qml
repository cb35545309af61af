import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The reviewed follow-ups of the demo meeting as a person works them: the window lists Priya's
// confirmed action, a search that matches nothing says so, ticking it off moves it to
// "Completed", the plan sheet refuses an owner that is too long, the task-copy preview shows
// what it will hold, "Open meeting" closes the window, and the meeting's draft holds the
// confirmed decision.
TestCase {
    id: testCase
    name: "ReviewedFollowUps"
    when: windowShown
    visible: true
    width: 1000
    height: 720

    readonly property string action: "Priya Raman will send the final announcement draft by Tuesday, October 6."

    Component {
        id: page
        Rectangle {
            width: testCase.width
            height: testCase.height
            color: palette.window
            ReviewedFollowUpsView {}
        }
    }

    Component {
        id: meetingPage
        Item {
            anchors.fill: parent
            property alias pane: pane
            MeetingDetailPane {
                id: pane
                anchors.fill: parent
            }
            FollowUpDraftView {}
        }
    }

    function showDemo(component) {
        App.home.exploreSample()
        compare(App.home.demoError, "")
        tryVerify(() => {
            TestControl.settle()
            return App.library.selectedMeetingID !== ""
        }, 5000, "the demo meeting is installed and chosen")
        return createTemporaryObject(component, testCase)
    }

    // The list is computed on the workers and published on the app's loop.
    function waitFor(check, message) {
        tryVerify(() => {
            TestControl.settle()
            return check()
        }, 5000, message)
    }

    function grab(name) {
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath(name))
    }

    function test_theDemoActionIsListedSearchedTickedOffPlannedAndCopied() {
        const shown = showDemo(page)
        verify(shown)
        App.library.openReviewedFollowUps()
        tryVerify(() => App.reviewedFollowUps.shown)
        const sheet = findChild(shown, "reviewedFollowUpsSheet")
        verify(sheet)
        waitFor(() => App.reviewedFollowUps.rows.length === 1, "the action is listed")
        compare(App.reviewedFollowUps.rows[0].text, testCase.action)
        compare(App.reviewedFollowUps.rows[0].hint, "Check to mark completed")
        compare(App.reviewedFollowUps.rows[0].remindersLabel, "Add to task folder…")
        compare(App.reviewedFollowUps.footer, "1 pending")
        compare(App.reviewedFollowUps.copyLabel, "Copy visible actions")
        tryVerify(() => findChild(sheet, "followUpsFooter").text === "1 pending")
        grab("reviewed-follow-ups")

        // The list is computed on the workers: the rows follow each change.
        App.reviewedFollowUps.query = "no such thing"
        waitFor(() => App.reviewedFollowUps.rows.length === 0, "nothing matches")
        compare(App.reviewedFollowUps.emptyTitle, "No matching follow-ups")
        compare(App.reviewedFollowUps.emptyHint, "Try a different action or meeting name.")
        compare(App.reviewedFollowUps.footer, "0 pending matching")
        grab("reviewed-follow-ups-no-match")
        App.reviewedFollowUps.query = "   "
        waitFor(() => App.reviewedFollowUps.footer === "1 pending matching", "1 pending matching")
        App.reviewedFollowUps.query = ""
        waitFor(() => App.reviewedFollowUps.footer === "1 pending", "1 pending")

        App.reviewedFollowUps.copyVisible()
        compare(App.reviewedFollowUps.copyLabel, "Copied")
        App.reviewedFollowUps.setItemCompleted(0, true)
        waitFor(() => App.reviewedFollowUps.footer === "0 pending", "0 pending")
        compare(App.reviewedFollowUps.copyLabel, "Copy visible actions")
        compare(App.reviewedFollowUps.emptyTitle, "No pending reviewed follow-ups")
        App.reviewedFollowUps.completed = true
        waitFor(() => App.reviewedFollowUps.footer === "1 completed", "1 completed")
        compare(App.reviewedFollowUps.rows[0].hint, "Uncheck to return to pending work")
        App.reviewedFollowUps.setItemCompleted(0, false)
        waitFor(() => App.reviewedFollowUps.footer === "0 completed", "0 completed")
        compare(App.reviewedFollowUps.emptyTitle, "No completed follow-ups")
        App.reviewedFollowUps.completed = false
        waitFor(() => App.reviewedFollowUps.footer === "1 pending", "1 pending")

        App.reviewedFollowUps.planItem(0)
        const plan = App.reviewedFollowUps.plan
        tryVerify(() => plan.shown)
        compare(plan.statement, testCase.action)
        plan.owner = "x".repeat(TestControl.followUpOwnerCharacters + 1)
        plan.save()
        compare(plan.error, "Choose a valid due day and keep the owner to " + TestControl.followUpOwnerCharacters
                + " characters and waiting-on detail to " + TestControl.followUpWaitingOnCharacters + " characters.")
        verify(plan.shown)
        grab("follow-up-plan-refused")
        plan.owner = "Priya Raman"
        plan.save()
        tryVerify(() => !plan.shown)
        waitFor(() => App.reviewedFollowUps.rows[0].plan === "Owner: Priya Raman", "the plan is listed")

        App.reviewedFollowUps.remindItem(0)
        const reminder = App.reviewedFollowUps.reminder
        tryVerify(() => reminder.shown)
        compare(reminder.title, "Add a task folder copy")
        compare(reminder.actionLabel, "Add to task folder")
        compare(reminder.owner, "Priya Raman")
        compare(reminder.status, "Pending")
        grab("follow-up-reminder-preview")
        reminder.close()
        tryVerify(() => !reminder.shown)

        App.reviewedFollowUps.listen(0)
        verify(App.reviewedFollowUps.shown, "listening keeps the window open")
        App.reviewedFollowUps.openMeeting(0)
        tryVerify(() => !App.reviewedFollowUps.shown, 5000, "opening the meeting closes the window")
    }

    function test_theDraftHoldsTheConfirmedStatements() {
        const shown = showDemo(meetingPage)
        verify(shown)
        shown.pane.meetingID = App.library.selectedMeetingID
        tryCompare(App.meetingDetail, "exists", true)
        App.meetingDetail.moreAction("followUp")
        tryVerify(() => App.followUpDraft.shown)
        verify(App.followUpDraft.draft.startsWith("Subject: Follow-up: Demo: Product launch sync\n\nHi,"))
        verify(App.followUpDraft.draft.includes("Decisions\n• A failed payment must show a clear recovery message.\n"))
        verify(App.followUpDraft.canCopy)
        grab("follow-up-draft")
        App.followUpDraft.copy()
        verify(App.followUpDraft.copied)
        App.followUpDraft.draft = "  \n "
        verify(!App.followUpDraft.copied)
        verify(!App.followUpDraft.canCopy)
        App.followUpDraft.done()
        tryVerify(() => !App.followUpDraft.shown)
    }
}
