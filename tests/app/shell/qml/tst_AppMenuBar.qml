import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "AppMenuBar"
    when: windowShown
    visible: true

    Component {
        id: mainWindow
        Main {}
    }

    function menuNamed(bar, title) {
        for (let i = 0; i < bar.count; ++i) {
            if (bar.menuAt(i).title === title) return bar.menuAt(i)
        }
        return null
    }

    function entryCalled(menu, property, value) {
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item && item[property] === value) return item
        }
        return null
    }

    function itemNamed(menu, title) {
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item && item.text === title) return item
        }
        return null
    }

    function test_theMenusAndTheirCommands() {
        const window = createTemporaryObject(mainWindow, testCase)
        const bar = window.menuBar
        verify(bar)
        compare(bar.count, 5)
        const titles = []
        for (let i = 0; i < bar.count; ++i) titles.push(bar.menuAt(i).title)
        compare(titles, ["File", "Edit", "Recording", "Playback", "Help"])
        // The recording and playback commands are there; with nothing loaded the playback ones
        // are disabled.
        verify(bar.itemAt(0).visible)
        verify(bar.itemAt(2).visible)
        verify(bar.itemAt(3).visible)
        const playback = menuNamed(bar, "Playback")
        const shortcuts = {"pauseOrResumeSavedAudio": "Ctrl+Alt+Space", "back15Seconds": "Ctrl+Alt+Left",
                           "forward15Seconds": "Ctrl+Alt+Right", "stopPlayback": "Ctrl+Alt+."}
        for (const name in shortcuts) {
            const entry = entryCalled(playback, "name", name)
            verify(entry && entry.command.available, name)
            verify(!entry.enabled, name)
            compare(entry.action.shortcut, shortcuts[name])
        }

        const file = menuNamed(bar, "File")
        const newMeeting = itemNamed(file, "New Meeting")
        verify(newMeeting && newMeeting.command.available && newMeeting.enabled)
        // The desktop's standard keys for a new document, Ctrl+N.
        compare(newMeeting.action.shortcut, StandardKey.New)
        compare(newMeeting.command.shortcut, "Ctrl+N")
        verify(entryCalled(file, "name", "importRecordings").command.available)
        const edit = menuNamed(bar, "Edit")
        verify(entryCalled(edit, "name", "reviewSpeakers").command.available)

        // The Help menu offers feedback, with the line above its group.
        const help = menuNamed(bar, "Help")
        const feedback = entryCalled(help, "name", "sendFeedback")
        verify(feedback && feedback.command.available && feedback.enabled)
        verify(feedback.height > 0)
        const check = itemNamed(help, "Check for Updates…")
        verify(check && check.enabled)
        // The lines above Send Feedback, Check for Updates and File's Quit stay.
        const feedbackLine = entryCalled(help, "before", "sendFeedback")
        verify(feedbackLine && feedbackLine.shown && feedbackLine.height > 0)
        const checkLine = entryCalled(help, "before", "checkForUpdates")
        verify(checkLine && checkLine.shown && checkLine.height > 0)
        const quitLine = entryCalled(file, "before", "quit")
        verify(quitLine && quitLine.shown)
        verify(quitLine.height > 0)
        check.action.trigger()
        compare(TestControl.count("checkForUpdates"), 1)
        // Updates are off in this copy: the check says so.
        compare(App.prompts.title, "Updates are off")
        App.prompts.choose(0)
        TestControl.settle()
    }

    // File → Export holds the Markdown group, then one entry per export format in the formats'
    // order under a line, then the package under another; each entry is titled and named for a
    // screen reader by its command.
    function test_theExportMenuListsEachFormatBetweenItsLines() {
        const window = createTemporaryObject(mainWindow, testCase)
        const file = menuNamed(window.menuBar, "File")
        let exportMenu = null
        for (let i = 0; i < file.count; ++i) {
            const entry = file.itemAt(i)
            if (entry && entry.subMenu && entry.subMenu.title === "Export") exportMenu = entry.subMenu
        }
        verify(exportMenu)
        const formats = App.commands.fileExports
        verify(formats.length > 0)
        const entries = []
        for (let i = 0; i < exportMenu.count; ++i) {
            const entry = exportMenu.itemAt(i)
            entries.push(entry.before !== undefined ? "line:" + entry.before : entry.name)
        }
        compare(entries, ["exportMarkdown", "exportAllMarkdown", "line:" + formats[0]].concat(formats)
                .concat(["line:exportConfirmedNotes", "exportConfirmedNotes"]))
        const titles = []
        for (const name of formats) {
            const entry = entryCalled(exportMenu, "name", name)
            verify(entry.shown && entry.height > 0, name)
            compare(entry.text, entry.command.title)
            compare(entry.Accessible.name, entry.command.title)
            titles.push(entry.text)
        }
        compare(titles.slice(0, 4), ["PDF…", "Word (.docx)…", "Subtitles (SRT)…", "Subtitles (VTT)…"])
        verify(entryCalled(exportMenu, "before", formats[0]).shown)
    }

    function test_shortcutsTriggerTheirCommands() {
        const window = createTemporaryObject(mainWindow, testCase)
        window.requestActivate()
        tryVerify(() => window.active)
        const before = TestControl.count("newMeeting")
        keyClick(Qt.Key_N, Qt.ControlModifier)
        compare(TestControl.count("newMeeting"), before + 1)
        const quits = TestControl.count("quit")
        keyClick(Qt.Key_Q, Qt.ControlModifier)
        compare(TestControl.count("quit"), quits + 1)
    }

    Component { id: settingsWindow; SettingsWindow {} }
    Component { id: feedbackWindow; FeedbackWindow {} }
    Component { id: reviewWindow; SpeakerReviewWindow {} }

    // The keys of the menu bar's commands work while another window of the app has the focus,
    // each once. (The quit path ends this app once, in the test above: Ctrl+Q from the Settings
    // window is the end-to-end road's, app-window-fit.sh.)
    function test_shortcutsWorkFromTheOtherWindows_data() {
        return [
            { tag: "settings", component: settingsWindow },
            { tag: "feedback", component: feedbackWindow },
            { tag: "speaker review", component: reviewWindow },
        ]
    }
    function test_shortcutsWorkFromTheOtherWindows(data) {
        createTemporaryObject(mainWindow, testCase)
        const other = createTemporaryObject(data.component, testCase)
        other.show()
        other.requestActivate()
        tryVerify(() => other.active)
        const meetings = TestControl.count("newMeeting")
        keyClick(Qt.Key_N, Qt.ControlModifier)
        compare(TestControl.count("newMeeting"), meetings + 1)
        other.close()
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

    // The commands' entries of an open menu and of its open submenus.
    function checkKeysShown(menu, seen) {
        menu.open()
        tryVerify(() => menu.opened)
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            if (entry && entry.subMenu) {
                checkKeysShown(entry.subMenu, seen)
                continue
            }
            if (!entry || entry.keysText === undefined || !entry.shown) continue
            const keys = find(entry.contentItem, (candidate) => candidate.objectName === "menuKeys")
            verify(keys, entry.name)
            if (entry.command.shortcut === "") {
                verify(!keys.visible, entry.name + " shows keys it has not")
            } else {
                verify(keys.visible && keys.width > 0, entry.name + " hides its keys")
                compare(keys.text, entry.command.shortcutText)
                // Beside its title, which stays whole.
                const title = entry.contentItem.children[0]
                verify(!title.truncated && keys.mapToItem(entry, 0, 0).x >= title.mapToItem(entry, title.implicitWidth, 0).x,
                       entry.name)
                seen[entry.name] = keys.text
            }
        }
        menu.close()
        tryVerify(() => !menu.visible)
    }

    function test_everyEntryWithKeysShowsThemBesideItsTitle() {
        const window = createTemporaryObject(mainWindow, testCase)
        const bar = window.menuBar
        const seen = {}
        for (let i = 0; i < bar.count; ++i) checkKeysShown(bar.menuAt(i), seen)
        const expected = {"newMeeting": "Ctrl+N", "importRecordings": "Ctrl+Shift+I", "exportMarkdown": "Ctrl+Shift+E",
                          "quit": "Ctrl+Q", "askYourMeetings": "Ctrl+K", "reviewedFollowUps": "Ctrl+Shift+F",
                          "pauseOrResumeRecording": "Ctrl+Shift+P", "back15Seconds": "Ctrl+Alt+Left"}
        for (const name in expected) compare(seen[name], expected[name], name)
    }

    function test_grabTheOpenFileEditAndHelpMenus() {
        const window = createTemporaryObject(mainWindow, testCase)
        const bar = window.menuBar
        for (const title of ["File", "Edit", "Help"]) {
            const menu = menuNamed(bar, title)
            menu.open()
            tryVerify(() => menu.opened)
            waitForRendering(window.contentItem)
            const grab = grabImage(window.contentItem.parent)
            grab.save(TestControl.artifactPath("menu-bar-" + title.toLowerCase()))
            menu.close()
            tryVerify(() => !menu.visible)
        }
        TestControl.stopAsking()
    }
}
