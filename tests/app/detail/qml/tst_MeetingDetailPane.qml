import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "MeetingDetailPane"
    when: windowShown
    visible: true
    width: 1200
    height: 820

    Component {
        id: paneComponent
        MeetingDetailPane {
            anchors.fill: parent
        }
    }

    // A frame as wide as the main window leaves the pane beside the sidebar.
    Component {
        id: frameComponent
        Item { height: testCase.height }
    }

    function show(state, frame) {
        const id = DetailTestControl.meeting(state)
        const pane = createTemporaryObject(paneComponent, frame || testCase, { "meetingID": id })
        verify(pane)
        tryCompare(App.meetingDetail, "exists", true)
        TestControl.settle()
        wait(0)
        return { "pane": pane, "id": id }
    }

    function grab(name) {
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath(name))
    }

    function cleanup() {
        // The full text is a choice the window keeps: every test starts from the passages.
        if (App.meetingDetail.transcript.hasToggle && App.meetingDetail.transcript.toggleTitle === "Passages")
            App.meetingDetail.toggleRawTranscript()
        DetailTestControl.endWork()
    }

    function test_aDraftAsksForACheckAndOffersARecording() {
        const shown = show("draft")
        tryCompare(findChild(shown.pane, "statusTitle"), "text", "Check recording before your next call")
        compare(findChild(shown.pane, "statusDetail").text,
                "A short test confirms your microphone and call audio both reach Nolt.")
        const primary = findChild(shown.pane, "primaryButton")
        verify(primary.visible)
        verify(primary.enabled)
        compare(primary.Accessible.name, "Start recording")
        verify(findChild(shown.pane, "checkRecordingButton").visible)
        verify(!findChild(shown.pane, "pauseButton").visible)
        compare(findChild(shown.pane, "titleField").text, "Design review")
        // The title field is named for a screen reader by what it holds.
        compare(findChild(shown.pane, "titleField").Accessible.name, "Meeting title")
        // The saved mark leads the footer with its shield.
        compare(findChild(shown.pane, "footerSymbol").text, "\u2713")
        grab("detail-draft")
    }

    // A silent track's guidance sits in its own orange-tinted box behind the silent-waveform sign.
    function test_aSilentTracksGuidanceIsACautionBox() {
        const shown = show("silentCall")
        const box = findChild(shown.pane, "silenceGuidance")
        tryVerify(() => box.visible)
        verify(box.radius === 8)
        fuzzyCompare(box.color.a, 0.1, 0.01)
        verify(box.color.r > box.color.b, "an orange tint")
        verify(findChild(box, "silenceSymbol").text === "\u2298")
        verify(findChild(box, "silenceText").text.length > 0)
        grab("detail-silent-call")
    }

    function test_aRecordingWithoutArrivingAudioWarnsOnTop() {
        const shown = show("recording")
        tryCompare(findChild(shown.pane, "statusTitle"), "text", "Recording in progress")
        const live = findChild(shown.pane, "liveTime")
        verify(live.visible)
        verify(live.text.startsWith("Recording 00:1"), live.text)
        verify(findChild(shown.pane, "pauseButton").visible)
        compare(findChild(shown.pane, "primaryButton").Accessible.name, "Stop recording")
        verify(findChild(shown.pane, "primaryButton").enabled)
        verify(findChild(shown.pane, "recordingBlock").visible)
        const notice = findChild(shown.pane, "recordingNotice")
        verify(notice, "a recording warning is shown")
        // Every other action waits for the recording.
        verify(!findChild(shown.pane, "action_add").enabled)
        grab("detail-recording")

        mouseClick(findChild(shown.pane, "pauseButton"))
        TestControl.settle()
        tryCompare(findChild(shown.pane, "statusTitle"), "text", "Recording paused")
        grab("detail-recording-paused")
    }

    // The notice measures the disk when the recording shows and again every half minute: red
    // when it is almost full, orange while it runs low with the way to the Storage tab its
    // sentence names, gone once there is room.
    function test_theRecordingSpaceNoticeTurnsRedWhenTheDiskIsAlmostFull() {
        DetailTestControl.reportFreeSpace(529999999)
        const shown = show("recording")
        const notice = findChild(shown.pane, "recordingSpaceNotice")
        verify(notice)
        tryVerify(function() { TestControl.settle(); return notice.visible })
        compare(notice.text, "Disk almost full: about 14 minutes of recording left. Stop soon or free space now; Nolt keeps what is already saved.")
        verify(Qt.colorEqual(notice.tone, DetailTheme.problem), String(notice.tone))
        grab("detail-recording-disk-almost-full")

        compare(notice.actionText, "")

        // Low, it names the Storage tab and offers its way there, pressed by the keyboard.
        DetailTestControl.countPlaces(true)
        DetailTestControl.reportFreeSpace(600000000)
        TestControl.advance(30)
        tryVerify(function() { TestControl.settle(); return notice.text.startsWith("Disk space is low: about 50 minutes") }, 5000, notice.text)
        verify(Qt.colorEqual(notice.tone, DetailTheme.orange), String(notice.tone))
        compare(notice.actionText, "Open Storage")
        grab("detail-recording-disk-low")
        let open = null
        for (let index = 0; index < notice.children.length; ++index) {
            const child = notice.children[index]
            if (child instanceof Button && child.visible) open = child
        }
        verify(open, "no button in the notice")
        compare(open.text, "Open Storage")
        open.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(DetailTestControl.count("storage"), 1)
        DetailTestControl.countPlaces(false)

        DetailTestControl.reportFreeSpace(10000000000)
        TestControl.advance(30)
        tryVerify(function() { TestControl.settle(); return !notice.visible })
        DetailTestControl.reportFreeSpace(-1)
    }

    function test_aMeetingBeingProcessedShowsItsProgress() {
        const shown = show("processing")
        tryCompare(findChild(shown.pane, "statusTitle"), "text", "Creating your note")
        const progress = findChild(shown.pane, "progressLabel")
        verify(progress.visible)
        compare(progress.text, "Creating notes…")
        verify(!findChild(shown.pane, "primaryButton").visible)
        grab("detail-processing")
    }

    // The first visible item inside `item` (itself included) that reaches outside `bounds`, or null.
    function outside(item, bounds) {
        if (!item.visible || item.width <= 0 || item.height <= 0)
            return null
        const at = item.mapToItem(bounds, 0, 0)
        if (at.x < -0.5 || at.x + item.width > bounds.width + 0.5)
            return item
        for (let index = 0; index < item.children.length; ++index) {
            const found = outside(item.children[index], bounds)
            if (found)
                return found
        }
        return null
    }

    // The pane beside the sidebar of a window filling a laptop's screen, and of a narrower one.
    function test_aPlayingPassagesBarKeepsItsControlsInside_data() {
        return [{ "tag": "1280 wide", "width": 1030 }, { "tag": "1180 wide", "width": 930 },
                { "tag": "1024 wide", "width": 780 }]
    }

    function test_aPlayingPassagesBarKeepsItsControlsInside(data) {
        const frame = createTemporaryObject(frameComponent, testCase, { "width": data.width })
        const shown = show("ready", frame)
        const list = findChild(shown.pane, "passageList")
        tryCompare(list, "count", 5)
        const play = findChild(list.itemAtIndex(0), "passagePlay")
        verify(play.enabled)
        mouseClick(play)
        TestControl.settle()
        const bar = findChild(shown.pane, "savedAudioPlayback")
        tryVerify(() => bar.visible && findChild(bar, "savedAudioPosition").visible)
        waitForItemPolished(bar)
        grab("detail-passage-playback-" + data.width)
        const column = findChild(shown.pane, "transcriptPane")
        verify(bar.mapToItem(column, bar.width, 0).x <= column.width + 0.5, "the bar reaches past its column")
        const reaching = outside(bar, bar)
        verify(reaching === null, reaching + " " + (reaching ? reaching.objectName : "") + " reaches past the bar of "
               + bar.width + " px")
    }

    // In a laptop-sized window the bar takes its height from the passage list as it opens: the
    // passage that plays is still shown whole.
    function test_thePlayingPassageStaysInView() {
        const frame = createTemporaryObject(frameComponent, testCase, { "width": 1030, "height": 620 })
        const shown = show("ready", frame)
        const list = findChild(shown.pane, "passageList")
        tryCompare(list, "count", 5)
        waitForItemPolished(list)
        let last = 0
        for (let index = 0; index < list.count; ++index) {
            const row = list.itemAtIndex(index)
            if (row && row.visible && row.y < list.contentY + list.height) last = index
        }
        const play = findChild(list.itemAtIndex(last), "passagePlay")
        verify(play.enabled)
        mouseClick(play)
        TestControl.settle()
        const bar = findChild(shown.pane, "savedAudioPlayback")
        tryVerify(() => bar.visible && findChild(bar, "savedAudioPosition").visible)
        waitForItemPolished(list)
        tryVerify(() => {
            const row = list.itemAtIndex(last)
            return row && row.y >= list.contentY - 0.5 && row.y + row.height <= list.contentY + list.height + 0.5
        }, 3000, "the playing passage is cut by the list's edge")
    }

    // In a laptop-sized window the list's bar tells there are more passages, and Tab onto a
    // passage's button below the list's edge scrolls it into view.
    function test_theFocusedPassageButtonIsScrolledIntoView() {
        const frame = createTemporaryObject(frameComponent, testCase, { "width": 1030, "height": 620 })
        const shown = show("ready", frame)
        const list = findChild(shown.pane, "passageList")
        tryCompare(list, "count", 5)
        waitForItemPolished(list)
        const bar = list.parent.ScrollBar.vertical
        verify(bar, "the passages scroll in a view with a bar")
        verify(!bar.active, "nobody scrolls the passages")
        tryCompare(bar.contentItem, "opacity", 0.75)
        const inView = (item) => {
            const top = item.mapToItem(list.contentItem, 0, 0).y
            return top >= list.contentY && top + item.height <= list.contentY + list.height
        }
        let below = null
        for (let index = 0; index < list.count && !below; ++index) {
            const row = list.itemAtIndex(index)
            const repair = row && row.visible ? findChild(row, "repairButton") : null
            if (repair && repair.mapToItem(list.contentItem, 0, 0).y >= list.contentY + list.height) below = repair
        }
        verify(below, "a passage's button lies below the list's edge")
        below.forceActiveFocus(Qt.TabFocusReason)
        tryVerify(() => inView(below), 1000, "the focused button is scrolled into view")
    }

    // The full text is held by its field only while it shows: behind the passages the field is
    // empty, and emptying it there leaves the transcript as it was.
    function test_theFullTextIsHeldOnlyWhileItShows() {
        const shown = show("twoTracks")
        const text = findChild(shown.pane, "fullTranscript")
        const stored = App.meetingDetail.fullTranscript
        verify(stored !== "", "the meeting has a transcript")
        compare(text.text, "")
        App.meetingDetail.toggleRawTranscript()
        tryCompare(text, "text", stored)
        App.meetingDetail.toggleRawTranscript()
        tryCompare(text, "text", "")
        compare(App.meetingDetail.fullTranscript, stored)
    }

    // The pane beside the sidebar of a 1280x800 window, of a 1024x700 one and of a narrow one.
    function test_theFullTextKeepsClearOfTheSpeakers_data() {
        return [{ "tag": "1280x800", "width": 1033, "height": 774 }, { "tag": "1024x700", "width": 777, "height": 674 },
                { "tag": "narrow", "width": 640, "height": 674 }]
    }

    // A call of both sides in its full text: the speakers' heading above it is shown whole,
    // clear of the text.
    function test_theFullTextKeepsClearOfTheSpeakers(data) {
        const frame = createTemporaryObject(frameComponent, testCase, { "width": data.width })
        // A height given when making the frame loses to its binding: it is set once made.
        frame.height = data.height
        const shown = show("twoTracks", frame)
        const toggle = findChild(shown.pane, "transcriptToggle")
        compare(toggle.text, "Full text")
        mouseClick(toggle)
        TestControl.settle()
        const text = findChild(shown.pane, "fullTranscript")
        tryVerify(() => text.visible && text.text !== "", 5000, "the full text is shown")
        const heading = findChild(shown.pane, "speakersHeading")
        verify(heading.visible, "the speakers are shown")
        const blocks = findChild(shown.pane, "transcriptBlocks")
        waitForItemPolished(findChild(shown.pane, "transcriptPane"))
        grab("detail-full-text-" + data.tag)
        compare(shown.pane.height, data.height)
        compare(blocks.contentY, 0)
        // Where the sections above end, the heading is cut by their edge.
        const inBlocks = heading.mapToItem(blocks, 0, heading.height).y
        verify(inBlocks <= blocks.height + 0.5, "the speakers' heading ends at " + inBlocks
               + " px, the sections above it at " + blocks.height)
        const inText = heading.mapToItem(text, 0, heading.height).y
        verify(inText <= 0.5, "the speakers' heading ends " + inText + " px below the full text's top")
    }

    function test_aFailedMeetingNeedsAttention() {
        const shown = show("failed")
        tryCompare(findChild(shown.pane, "statusTitle"), "text", "This meeting needs attention")
        compare(findChild(shown.pane, "statusDetail").text,
                "The writer could not be reached. Check your connection and try again.")
        grab("detail-failed")
    }

    function test_aReadyMeetingFindsFiltersAndPinsPassages() {
        const shown = show("ready")
        tryCompare(findChild(shown.pane, "statusTitle"), "text", "Review and share")
        const list = findChild(shown.pane, "passageList")
        tryCompare(list, "count", 5)
        grab("detail-ready")

        // Find a phrase: the best match comes first.
        const find = findChild(shown.pane, "findField")
        compare(find.Accessible.name, "Find a phrase or claim")
        mouseClick(find)
        keyClick(Qt.Key_F); keyClick(Qt.Key_R); keyClick(Qt.Key_I); keyClick(Qt.Key_D); keyClick(Qt.Key_A); keyClick(Qt.Key_Y)
        tryCompare(App.meetingDetail, "transcriptQuery", "friday")
        tryVerify(() => list.count >= 1 && list.itemAtIndex(0) && findChild(list.itemAtIndex(0), "passageText").text === "We ship on Friday.")
        grab("detail-find")
        // Rows put aside for reuse are hidden, so a screen reader reads only the passages shown.
        verify(list.count < 5)
        tryVerify(() => Array.from(list.contentItem.children).filter(c => c.objectName === "passageRow" && c.visible).length
                  === list.count)
        // A phrase no passage holds says so, with the phrase.
        const none = findChild(shown.pane, "noResults")
        verify(!none.visible)
        App.meetingDetail.transcriptQuery = "zebra"
        tryCompare(list, "count", 0)
        tryVerify(() => none.visible)
        compare(none.children[0].text, "No results for \u201Czebra\u201D")
        grab("detail-find-nothing")
        find.text = ""
        App.meetingDetail.transcriptQuery = ""
        tryCompare(list, "count", 5)
        verify(!none.visible)

        // The speaker filter, chosen in a speaker's options, narrows the list and says whom it shows.
        const you = findChild(shown.pane, "speakerRow_You")
        verify(you, "the speakers section lists the microphone's speaker")
        mouseClick(findChild(you, "speakerOptions"))
        const menu = findChild(you, "speakerOptionsMenu")
        tryVerify(() => menu.opened)
        const entry = findChild(menu, "speakerFilterEntry")
        compare(entry.text, "Show only \u2068You\u2069")
        entry.triggered()
        tryCompare(findChild(shown.pane, "filterLabel"), "text", "Showing \u2068You\u2069")
        compare(list.count, 5)
        grab("detail-speaker-filter")
        mouseClick(findChild(shown.pane, "showAllButton"))
        tryCompare(App.meetingDetail, "speakerFilter", "")

        // Pin the third passage: it goes into my notes as a timed quote.
        list.positionViewAtIndex(2, ListView.Beginning)
        const row = list.itemAtIndex(2)
        verify(row)
        const pin = findChild(row, "pinButton")
        compare(pin.text, "Pin to my notes")
        mouseClick(pin)
        TestControl.settle()
        tryCompare(App.meetingDetail, "notesPane", "draft")
        compare(DetailTestControl.roughNotes(shown.id), "Budget, launch\n\n> [You 00:08] We ship on Friday.")
        tryCompare(findChild(list.itemAtIndex(2), "pinButton"), "text", "Pinned to my notes")
        verify(!findChild(list.itemAtIndex(2), "pinButton").enabled)
        tryVerify(() => findChild(shown.pane, "pinnedStrip").visible)

        // Repair asks the window for its sheet.
        mouseClick(findChild(list.itemAtIndex(2), "repairButton"))
        verify(DetailTestControl.asked("repair"))
        grab("detail-pinned")
    }

    function test_theAddMenuAsksForTheImporter() {
        const shown = show("ready")
        const add = findChild(shown.pane, "action_add")
        verify(add.enabled)
        add.clicked()
        const menu = findChild(add, "addMenu")
        tryCompare(menu, "opened", true)
        findChild(menu, "menu_importAudio").triggered()
        verify(DetailTestControl.asked("importer"))
        menu.close()
    }
    function test_theTemplateAndReportMenusListTheirEntries() {
        const shown = show("ready")
        mouseClick(findChild(shown.pane, "templateButton"))
        const templates = findChild(shown.pane, "templateMenu")
        tryVerify(() => templates.opened)
        // The presets under their heading, the meeting's own checked.
        compare(templates.itemAt(0).text, "Built-in")
        verify(!templates.itemAt(0).enabled)
        verify(findChild(templates, "menu_general").checked)
        verify(!findChild(templates, "menu_lecture").checked)
        findChild(templates, "menu_lecture").triggered()
        TestControl.settle()
        tryCompare(findChild(shown.pane, "templateButton").Accessible, "name", "Template: Lecture")
        templates.close()

        const list = findChild(shown.pane, "passageList")
        tryVerify(() => list.itemAtIndex(0) !== null)
        const issues = DetailTestControl.count("issues")
        mouseClick(findChild(list.itemAtIndex(0), "reportButton"))
        const report = findChild(shown.pane, "reportMenu")
        tryVerify(() => report.opened)
        verify(findChild(report, "menu_export"))
        const first = findChild(report, "menu_0")
        verify(first && first.text !== "")
        first.triggered()
        TestControl.settle()
        tryVerify(() => DetailTestControl.count("issues") === issues + 1)
        report.close()
    }

    function test_aHandedOffMeetingShowsItsRecorderConsentCostAndLanguage() {
        const shown = show("handedOff")
        const recorder = findChild(shown.pane, "recorderLine")
        verify(recorder.visible)
        // The device is drawn as an icon of the app's set, not as a glyph the fonts may lack.
        const deviceIcon = findChild(recorder, "recorderIcon")
        verify(deviceIcon.visible && deviceIcon.source.toString() !== "")
        const device = findChild(recorder, "recorderDevice")
        compare(device.text, device.Accessible.name)
        compare(findChild(shown.pane, "calendarButton").Accessible.name, "Not linked \u00B7 Choose event")
        const consent = findChild(shown.pane, "consentButton")
        verify(consent.visible)
        compare(consent.Accessible.name, "Recording consent: Participant objected")
        compare(findChild(shown.pane, "costLine").text,
                "\u00B7 This meeting: ~$0.42 (estimate from your rates)")
        const language = findChild(shown.pane, "languageMenu")
        verify(language.visible)
        compare(language.currentText, "German")
        const processing = findChild(shown.pane, "processingStatus")
        verify(!processing.visible)
        DetailTestControl.queue("", ["8E1D0000-0000-4000-8000-000000000001", shown.id])
        tryVerify(() => processing.visible)
        compare(processing.Accessible.name, "Queued for on-device processing \u00B7 2 in line")
        grab("detail-handed-off")
        DetailTestControl.queue(shown.id, [])
        tryVerify(() => processing.Accessible.name === "Processing on this computer")
        DetailTestControl.queue("8E1D0000-0000-4000-8000-000000000001", [])
        tryVerify(() => !processing.visible)

        consent.clicked()
        const consentMenu = findChild(shown.pane, "consentMenu")
        tryCompare(consentMenu, "opened", true)
        grab("detail-consent-menu")
        findChild(consentMenu, "menu_status:verbalConsent").triggered()
        tryVerify(() => consent.Accessible.name === "Recording consent: Verbal consent")
        // Copying the disclosure says so on its entry for a moment.
        findChild(consentMenu, "menu_copyDisclosure").triggered()
        tryCompare(findChild(consentMenu, "menu_copyDisclosure").Accessible, "name", "Copied")
        tryCompare(findChild(consentMenu, "menu_copyDisclosure").Accessible, "name", "Copy disclosure", 5000)
        // Its confirmation is a dialog of its own width, the text wrapped inside it.
        findChild(consentMenu, "menu_removeOthers").triggered()
        const removal = findChild(shown.pane, "consentRemovalDialog")
        tryCompare(removal, "opened", true)
        verify(removal.width <= 480, "the confirmation is " + removal.width + " wide")
        grab("detail-consent-removal")
        removal.close()
        tryCompare(removal, "visible", false)
        consentMenu.close()

        const more = findChild(shown.pane, "moreButton")
        more.clicked()
        const moreMenu = findChild(shown.pane, "moreMenu")
        tryCompare(moreMenu, "opened", true)
        const keep = findChild(moreMenu, "menu_keepAudioForever")
        verify(keep.checkable)
        verify(!keep.checked)
        compare(keep.Accessible.name, "Keep this meeting's audio forever")
        verify(findChild(moreMenu, "menu_deleteAudio").enabled)
        // Every title shows whole: the menu is as wide as its widest entry.
        verify(keep.width >= keep.implicitWidth)
        grab("detail-more-menu")
        keep.triggered()
        tryCompare(keep, "checked", true)
        moreMenu.close()

        language.popup.open()
        tryCompare(language.popup, "opened", true)
        grab("detail-language-menu")
        language.popup.close()
        language.activated(0)
        tryCompare(language, "currentText", "Settings: Auto (all 25 languages)")
    }

    // A list or menu left open over one meeting is not painted over the next one shown.
    function test_openMenusCloseWhenAnotherMeetingIsShown_data() {
        return [
            { "tag": "language list", "open": (pane) => {
                const menu = findChild(pane, "languageMenu")
                menu.popup.open()
                return menu.popup
            } },
            { "tag": "template menu", "open": (pane) => {
                mouseClick(findChild(pane, "templateButton"))
                return findChild(pane, "templateMenu")
            } },
            { "tag": "more menu", "open": (pane) => {
                findChild(pane, "moreButton").clicked()
                return findChild(pane, "moreMenu")
            } },
        ]
    }

    function test_openMenusCloseWhenAnotherMeetingIsShown(data) {
        const shown = show("handedOff")
        const popup = data.open(shown.pane)
        tryCompare(popup, "opened", true)
        const next = DetailTestControl.meeting("handedOff")
        shown.pane.meetingID = next
        TestControl.settle()
        compare(App.meetingDetail.meetingID, next)
        tryCompare(popup, "visible", false)
    }

    function test_theHeaderAddsAndRemovesTagsAndFilesTheMeeting() {
        const shown = show("draft")
        const folder = findChild(shown.pane, "folderButton")
        verify(folder.visible)
        compare(folder.Accessible.name, "Folder: Unfiled")
        const field = findChild(shown.pane, "tagField")
        compare(field.placeholderText, "Add tag")
        compare(field.Accessible.name, "Add tag")

        mouseClick(field)
        keyClick(Qt.Key_B)
        keyClick(Qt.Key_U)
        keyClick(Qt.Key_D)
        keyClick(Qt.Key_Return)
        TestControl.settle()
        tryVerify(() => findChild(shown.pane, "tagChip_bud") !== null)
        compare(field.text, "")
        compare(field.placeholderText, "Add")
        // A tag typed and left is kept when the field loses focus.
        field.forceActiveFocus()
        field.text = "Design, Q3"
        findChild(shown.pane, "titleField").forceActiveFocus()
        TestControl.settle()
        tryVerify(() => findChild(shown.pane, "tagChip_Q3") !== null)
        verify(findChild(shown.pane, "tagChip_Design"))
        grab("detail-header-tags")

        const remove = findChild(shown.pane, "removeTag_bud")
        compare(remove.Accessible.name, "Remove tag bud")
        mouseClick(remove)
        TestControl.settle()
        tryVerify(() => findChild(shown.pane, "tagChip_bud") === null)

        mouseClick(folder)
        const menu = findChild(shown.pane, "folderMenu")
        tryVerify(() => menu.opened)
        const unfiled = findChild(menu, "menu_unfiled")
        verify(unfiled)
        verify(unfiled.checked)
        const newFolder = findChild(menu, "menu_newFolder")
        verify(newFolder)
        verify(!newFolder.checkable)
        waitForRendering(testCase)
        grab("detail-header-folder-menu")
        menu.close()

        // The transcript button hides the transcript column and says so.
        const toggle = findChild(shown.pane, "transcriptButton")
        compare(toggle.Accessible.name, "Hide transcript")
        mouseClick(toggle)
        TestControl.settle()
        tryVerify(() => !findChild(shown.pane, "transcriptColumn").visible)
        tryCompare(toggle.Accessible, "name", "Show transcript")
        grab("detail-transcript-hidden")
        mouseClick(toggle)
        TestControl.settle()
        tryVerify(() => findChild(shown.pane, "transcriptColumn").visible)
    }
}
