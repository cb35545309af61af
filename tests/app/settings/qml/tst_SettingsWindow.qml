import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "SettingsWindow"
    when: windowShown
    visible: true
    width: 780
    height: 760

    Component {
        id: settingsView
        SettingsView {
            width: 760
            height: 740
        }
    }

    Component {
        id: mainWindow
        Main {}
    }

    Component {
        id: settingsWindowComponent
        SettingsWindow {}
    }

    SignalSpy {
        id: openings
        target: App.settings
        signalName: "openRequested"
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
    function findText(item, text) { return find(item, (candidate) => candidate.text === text) }
    function findStarting(item, start) {
        return find(item, (candidate) => typeof candidate.text === "string" && candidate.text.startsWith(start))
    }
    // False for an item that is not there, so that a check of a missing text fails.
    function shown(item) {
        if (!item) return false
        for (let at = item; at; at = at.parent) {
            if (!at.visible) return false
        }
        return true
    }
    function openTab(view, title) {
        // A tab button, not a heading of the same text.
        const button = find(view, (candidate) => candidate.text === title && candidate.autoExclusive === true)
        verify(button, "no tab " + title)
        mouseClick(button)
        waitForRendering(view)
    }

    function init() {
        TestControl.failLibraryWrites(false)
        App.settings.dismissSaveError()
        TestControl.useUpdater("off")
        App.settings.privacy.sharing = false
        TestControl.settle()
    }

    function tabNames() {
        return Array.from(App.settings.tabs, (tab) => tab.name)
    }

    function test_onlyTabsWithContentAreShown() {
        compare(tabNames(), ["setup", "recording", "templates", "ai", "calendar", "devices", "privacy", "storage", "assistant", "help"])
        TestControl.useUpdater("none")
        // Without an update wrapper the help tab still holds its links, but no update section.
        compare(tabNames(), ["setup", "recording", "templates", "ai", "calendar", "devices", "privacy", "storage", "assistant", "help"])
        const view = createTemporaryObject(settingsView, testCase)
        verify(findText(view, "Privacy"))
        openTab(view, "Help")
        const updates = findText(view, "Updates")
        verify(!updates || !shown(updates))
    }

    function test_theSettingsCommandOpensTheWindowWithItsShortcut() {
        const command = App.commands.command("settings")
        verify(command && command.available && command.enabled)
        compare(command.title, "Settings…")
        compare(command.shortcut, "Ctrl+,")
        openings.clear()
        command.trigger()
        compare(openings.count, 1)
    }

    function test_ctrlCommaOpensTheSettingsWindowInFrontAndEscapeClosesIt() {
        const window = createTemporaryObject(mainWindow, testCase)
        // A window of its own, answering the same request as the one the main window holds.
        const settingsWindow = createTemporaryObject(settingsWindowComponent, testCase)
        verify(!settingsWindow.visible)
        window.requestActivate()
        tryVerify(() => window.active)
        keyClick(Qt.Key_Comma, Qt.ControlModifier)
        tryVerify(() => settingsWindow.visible)
        tryVerify(() => settingsWindow.active)
        grabImage(settingsWindow.contentItem).save(TestControl.artifactPath("settings-window"))
        keyClick(Qt.Key_Escape)
        tryVerify(() => !settingsWindow.visible)
    }

    // The tab pages' loaders, in the order of the tabs.
    function pageLoaders(item, found) {
        if (!found) found = []
        if (!item) return found
        if (typeof item.source !== "undefined" && String(item.source).endsWith("SettingsTab.qml")) found.push(item)
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) pageLoaders(children[i], found)
        return found
    }
    function madePages(settingsWindow) {
        return pageLoaders(settingsWindow.contentItem).filter((loader) => loader.item !== null).length
    }

    // A start, with the window hidden, makes none of its pages; a showing makes the page of the
    // tab it shows, and a page once made is kept.
    function test_aPageIsMadeTheFirstTimeItsTabIsShown() {
        const settingsWindow = createTemporaryObject(settingsWindowComponent, testCase)
        compare(pageLoaders(settingsWindow.contentItem).length, App.settings.tabs.length)
        compare(madePages(settingsWindow), 0)
        settingsWindow.show()
        tryVerify(() => settingsWindow.visible)
        tryCompare(settingsWindow, "active", true)
        compare(madePages(settingsWindow), 1)
        settingsWindow.close()
        tryVerify(() => !settingsWindow.visible)
        compare(madePages(settingsWindow), 1)
    }

    function test_updatesOffShowOnlyTheVersionTheButtonAndTheReason() {
        const view = createTemporaryObject(settingsView, testCase)
        openTab(view, "Help")
        const version = findText(view, TestControl.versionLine)
        verify(version && shown(version))
        const button = findText(view, "Check for Updates…")
        verify(button && shown(button) && button.enabled)
        const reason = findText(view, App.settings.updates.offReason)
        verify(reason && shown(reason))
        const lastCheck = findText(view, "Not checked yet")
        verify(!lastCheck || !shown(lastCheck))
        verify(!findText(view, "Check for updates automatically"))
        verify(!findText(view, "Get beta updates"))
        grabImage(view).save(TestControl.artifactPath("settings-help-off"))
    }

    function test_aCopyThatCannotInstallItselfSaysSoUnderTheDownloadSwitch() {
        TestControl.useUpdater("onFixedCopy")
        const view = createTemporaryObject(settingsView, testCase)
        openTab(view, "Help")
        const downloads = findText(view, "Download updates in the background and install when Nolt quits")
        verify(downloads && shown(downloads))
        // The setting is on, but this copy never downloads in the background.
        verify(!downloads.enabled && !downloads.checked)
        const note = findText(view, App.settings.updates.downloadsNote)
        verify(App.settings.updates.downloadsNote !== "" && note && shown(note))
        compare(downloads.Accessible.description, App.settings.updates.downloadsNote)
        grabImage(view).save(TestControl.artifactPath("settings-help-fixed-copy"))
    }

    function test_updatesOnShowTheSwitchesAndTheLastCheckAsItChanges() {
        TestControl.useUpdater("on")
        const view = createTemporaryObject(settingsView, testCase)
        openTab(view, "Help")
        const checks = findText(view, "Check for updates automatically")
        const downloads = findText(view, "Download updates in the background and install when Nolt quits")
        verify(checks && downloads && findText(view, "Get beta updates"))
        verify(checks.checked && downloads.enabled && !downloads.checked)
        mouseClick(downloads)
        verify(downloads.checked)
        // Automatic checks off: the download switch is greyed out and keeps its value.
        mouseClick(checks)
        verify(!checks.checked)
        verify(!downloads.enabled)
        verify(downloads.checked)
        mouseClick(checks)
        verify(downloads.enabled && downloads.checked)

        verify(shown(findText(view, "Not checked yet")))
        TestControl.finishUpdateCheck()
        TestControl.advance(300)
        waitForRendering(view)
        verify(!findText(view, "Not checked yet"))
        const checked = findStarting(view, "Last checked ")
        verify(checked && shown(checked), "no last-check line")
        grabImage(view).save(TestControl.artifactPath("settings-help-on"))
    }

    function test_thePrivacySwitchDrivesTheUsageCountsAndNothingIsSentWhileOff() {
        const view = createTemporaryObject(settingsView, testCase)
        openTab(view, "Privacy")
        const privacy = App.settings.privacy
        const sharing = findText(view, privacy.switchTitle)
        verify(sharing && !sharing.checked)
        const sentBefore = TestControl.count("usageSent")
        TestControl.recordUsage()
        compare(TestControl.count("usageSent"), sentBefore)

        // The disclosure starts closed; opened, it shows the example as sent, keys sorted, and
        // where counts go, but no last-sent line before anything was sent.
        const example = findText(view, privacy.exampleLine)
        verify(example && !shown(example))
        mouseClick(findStarting(view, "\u25B8 View what is shared"))
        verify(shown(example))
        verify(shown(findText(view, privacy.destination)))
        verify(!findStarting(view, "Last sent: ") || !shown(findStarting(view, "Last sent: ")))
        verify(privacy.exampleLine.startsWith("Example: {"))
        const body = JSON.parse(privacy.exampleLine.substring("Example: ".length))
        compare(Object.keys(body), ["build", "event", "outcome", "version", "writer"])
        compare(body.writer, "local")
        compare(body.outcome, "success")
        verify(shown(findText(view, "Share anonymous usage counts")))
        grabImage(view).save(TestControl.artifactPath("settings-privacy-off"))

        // On: the opt-in count goes out, then each event; the last-sent line follows.
        mouseClick(sharing)
        verify(privacy.sharing)
        verify(TestControl.waitForUsage(sentBefore + 1))
        TestControl.recordUsage()
        verify(TestControl.waitForUsage(sentBefore + 2))
        tryVerify(() => { TestControl.settle(); return privacy.lastSentLine.startsWith("Last sent: notes_finished") }, 10000)
        verify(sharing.checked)
        wait(300)  // the switch's handle slides over
        verify(shown(findStarting(view, "Last sent: ")))
        grabImage(view).save(TestControl.artifactPath("settings-privacy-on"))

        // Off again: nothing more is sent.
        mouseClick(sharing)
        verify(!privacy.sharing)
        TestControl.recordUsage()
        compare(TestControl.count("usageSent"), sentBefore + 2)

        // The privacy page opens only when its link is clicked.
        compare(TestControl.count("privacyPage"), 0)
        mouseClick(findText(view, privacy.linkTitle))
        compare(TestControl.count("privacyPage"), 1)
    }

    function test_everyTabAndSaveSettingsFitTheWindow() {
        const view = createTemporaryObject(settingsView, testCase)
        waitForRendering(view)
        const buttons = []
        const collect = (item) => {
            if (!item) return
            if (item.autoExclusive === true && item.checkable === true) buttons.push(item)
            const children = item.children || []
            for (let i = 0; i < children.length; ++i) collect(children[i])
        }
        collect(view)
        compare(buttons.length, App.settings.tabs.length)
        for (const button of buttons) {
            const right = button.mapToItem(view, button.width, 0).x
            verify(button.visible && button.mapToItem(view, 0, 0).x >= 0 && right <= view.width, button.text + " ends at " + right)
        }
        const save = findText(view, "Save settings")
        verify(save.mapToItem(view, save.width, 0).x <= view.width)
        grabImage(view).save(TestControl.artifactPath("settings-tab-bar"))
    }

    // 760 by 740 where the screen has room, else the room there is; a person can resize it.
    function test_theWindowHasItsSizeAndOpensOnItsFirstTab() {
        const settingsWindow = createTemporaryObject(settingsWindowComponent, testCase)
        compare(settingsWindow.width, Math.min(760, settingsWindow.roomWidth))
        compare(settingsWindow.height, Math.min(740, settingsWindow.roomHeight))
        verify(settingsWindow.minimumWidth < settingsWindow.maximumWidth)
        verify(settingsWindow.minimumHeight < settingsWindow.maximumHeight)
        compare(App.settings.initialTab, "setup")
        compare(Array.from(App.settings.tabs, (tab) => tab.icon), ["emblem-default", "audio-input-microphone",
            "accessories-text-editor", "emblem-favorite", "x-office-calendar", "phone", "security-high", "drive-harddisk", "application-x-addon",
            "help-browser"])
    }

    // The tab a request names is the one shown, on the window's first showing and on later ones.
    function selectedTab(window) {
        const tab = find(window.contentItem, (candidate) => candidate.autoExclusive === true && candidate.checked)
        return tab ? tab.Accessible.name : ""
    }
    function test_aRequestedTabIsTheOneShown_data() {
        return [
            {tag: "AI & cost first", first: "ai", firstTitle: "AI & cost", then: "recording", thenTitle: "Recording"},
            {tag: "Recording first", first: "recording", firstTitle: "Recording", then: "ai", thenTitle: "AI & cost"},
            {tag: "the opening tab, then AI & cost", first: "", firstTitle: "Setup", then: "ai", thenTitle: "AI & cost"},
            {tag: "AI & cost, then the opening tab", first: "ai", firstTitle: "AI & cost", then: "", thenTitle: "Setup"},
        ]
    }
    function test_aRequestedTabIsTheOneShown(data) {
        const settingsWindow = createTemporaryObject(settingsWindowComponent, testCase)
        const request = (name) => name === "" ? App.settings.open() : App.settings.openTab(name)
        request(data.first)
        tryVerify(() => settingsWindow.visible)
        waitForRendering(settingsWindow.contentItem)
        compare(selectedTab(settingsWindow), data.firstTitle)
        settingsWindow.close()
        tryVerify(() => !settingsWindow.visible)
        request(data.then)
        tryVerify(() => settingsWindow.visible)
        waitForRendering(settingsWindow.contentItem)
        compare(selectedTab(settingsWindow), data.thenTitle)
        // Asked again while it is up, the window moves to the tab.
        request(data.first)
        waitForRendering(settingsWindow.contentItem)
        compare(selectedTab(settingsWindow), data.firstTitle)
        settingsWindow.close()
    }

    // Each way in leaves the keyboard in the window, on the title of the tab it shows, on the
    // window's first showing and after it was closed; a way from inside the window too.
    function test_eachWayInPutsTheKeyboardOnTheTabShown_data() {
        return [
            {tag: "the menu", open: () => App.settings.open(), title: "Setup"},
            {tag: "a question's button", open: () => App.settings.openTab("ai"), title: "AI & cost"},
            {tag: "a tab's way to another", open: () => {
                App.settings.open()
                App.settings.openTab("ai")
            }, title: "AI & cost"},
            {tag: "a sentence naming the storage", open: () => App.settings.openTab("storage"), title: "Storage"},
        ]
    }
    function test_eachWayInPutsTheKeyboardOnTheTabShown(data) {
        const settingsWindow = createTemporaryObject(settingsWindowComponent, testCase)
        for (const when of ["first", "again"]) {
            data.open()
            tryVerify(() => settingsWindow.visible && settingsWindow.active, 5000, when)
            tryVerify(() => settingsWindow.activeFocusItem !== null
                      && settingsWindow.activeFocusItem.Accessible.name === data.title, 5000,
                      when + ": the focus is on " + (settingsWindow.activeFocusItem ? settingsWindow.activeFocusItem.Accessible.name
                                                                                     : "nothing"))
            compare(selectedTab(settingsWindow), data.title, when)
            // The keyboard goes on from there: Right on the title shows the next tab.
            keyClick(Qt.Key_Right)
            tryVerify(() => selectedTab(settingsWindow) !== data.title, 5000, when)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !settingsWindow.visible, 5000, when)
        }
    }

    function test_theRecordingTabsReviewOpensTheSetupPageOverThisWindow() {
        const settingsWindow = createTemporaryObject(settingsWindowComponent, testCase)
        App.settings.openTab("recording")
        tryVerify(() => settingsWindow.visible)
        waitForRendering(settingsWindow.contentItem)
        compare(selectedTab(settingsWindow), "Recording")
        const review = findText(settingsWindow.contentItem, "Review devices and test audio")
        verify(review && shown(review) && review.enabled)
        mouseClick(review)
        tryVerify(() => App.settings.recordingSetup.open)
        const overlay = settingsWindow.Overlay.overlay
        tryVerify(() => shown(findText(overlay, App.settings.recordingSetup.title)))
        wait(300)  // the sheet fades in
        grabImage(settingsWindow.contentItem).save(TestControl.artifactPath("settings-recording-setup-page"))
        App.settings.recordingSetup.close()
        tryVerify(() => !App.settings.recordingSetup.open)
        settingsWindow.close()
    }

    function test_saveSettingsShowsSavedAndAFailedWriteShowsTheStoresSentence() {
        const settingsWindow = createTemporaryObject(settingsWindowComponent, testCase)
        App.settings.open()
        tryVerify(() => settingsWindow.visible)
        const view = settingsWindow.contentItem
        const save = findText(view, "Save settings")
        verify(save && shown(save) && save.enabled)
        const saved = findText(view, "Saved")
        verify(saved && !shown(saved))
        verify(shown(findText(view, "Choices under \u201CChoose how Nolt's AI works\u201D save as you make them.")))
        mouseClick(save)
        tryVerify(() => shown(saved))
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("settings-saved"))

        // Ctrl+S saves too.
        App.settings.shown()
        verify(!App.settings.saved)
        settingsWindow.requestActivate()
        tryVerify(() => settingsWindow.active)
        keyClick(Qt.Key_S, Qt.ControlModifier)
        tryVerify(() => App.settings.saved)

        // The disk refuses the write: no "Saved", the store's own sentence instead.
        TestControl.failLibraryWrites(true)
        mouseClick(save)
        TestControl.failLibraryWrites(false)
        tryVerify(() => !shown(saved))
        verify(App.settings.saveError.startsWith("Could not save settings: "))
        const dialogTitle = findText(settingsWindow.Overlay.overlay, "Could not save settings")
        verify(dialogTitle, "no alert")
        tryVerify(() => shown(findText(settingsWindow.Overlay.overlay, App.settings.saveError)))
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("settings-save-failed"))
        mouseClick(findText(settingsWindow.Overlay.overlay, "OK"))
        tryVerify(() => App.settings.saveError === "")
        settingsWindow.close()
    }

    function test_aStarterAddedFromTheBrowserIsStoredBySaveSettings() {
        const settingsWindow = createTemporaryObject(settingsWindowComponent, testCase)
        App.settings.open()
        tryVerify(() => settingsWindow.visible)
        const view = settingsWindow.contentItem
        // The showing chooses the window's first tab: let it finish before choosing another.
        waitForRendering(view)
        openTab(view, "Templates")
        const templates = App.settings.templates
        const before = templates.rows.rowCount()
        const browse = findText(view, "Browse starter templates…")
        verify(browse && shown(browse) && browse.enabled)
        verify(findText(view, "Create from preset") && findText(view, "Blank template"))
        // New meetings start with the default preset.
        compare(templates.newMeetingOptions[templates.newMeetingIndex].value, "preset:general")
        verify(shown(findText(view, "General")))
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("settings-templates"))

        mouseClick(browse)
        tryVerify(() => templates.browsing)
        const overlay = settingsWindow.Overlay.overlay
        tryVerify(() => shown(findText(overlay, "Find a starting point")))
        const first = templates.starters[0]
        compare(templates.selectedStarter, first.id)
        verify(shown(findText(overlay, "Add a copy, edit it, then save settings.")))
        wait(300)
        grabImage(view).save(TestControl.artifactPath("settings-starter-browser"))
        const add = findText(overlay, "Add template")
        verify(add && add.enabled)
        mouseClick(add)
        tryVerify(() => !templates.browsing)
        compare(templates.rows.rowCount(), before + 1)
        verify(!App.settings.saved)
        waitForRendering(view)
        verify(findText(view, first.title))

        mouseClick(findText(view, "Save settings"))
        tryVerify(() => App.settings.saved)
        // Shown again, the window reloads the stored settings: the template is there.
        settingsWindow.close()
        App.settings.open()
        tryVerify(() => settingsWindow.visible)
        compare(templates.rows.rowCount(), before + 1)
        settingsWindow.close()
    }

    function test_theAddingRowIsDisabledAtTwentyTemplates() {
        const view = createTemporaryObject(settingsView, testCase)
        openTab(view, "Templates")
        const templates = App.settings.templates
        while (templates.rows.rowCount() < 20) templates.addBlank()
        verify(!templates.canAdd)
        waitForRendering(view)
        verify(!findText(view, "Blank template").enabled)
        verify(!findText(view, "Browse starter templates…").enabled)
        templates.browse()
        compare(templates.starterCaption, "Delete a template first to make room (limit 20).")
        verify(!templates.canAddStarter)
        templates.closeBrowser()
        App.settings.shown()
        verify(templates.canAdd)
    }

    function test_getHelpOpensTheTroubleshootingAndHelpPages() {
        TestControl.useUpdater("none")
        const view = createTemporaryObject(settingsView, testCase)
        // The help links keep the tab on the bar without an update wrapper.
        verify(tabNames().indexOf("help") >= 0)
        openTab(view, "Help")
        const before = TestControl.count("helpPages")
        mouseClick(findText(view, "Troubleshooting"))
        mouseClick(findText(view, "Nolt Help"))
        compare(TestControl.count("helpPages"), before + 2)
        verify(shown(findText(view, "Where things are")))
        verify(shown(findStarting(view, "Meetings, audio and notes are saved on this computer")))
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("settings-help-links"))
    }

    // A text of the shown tab, not of the tab bar.
    function inTabBar(item) {
        for (let at = item; at; at = at.parent) {
            if (at.objectName === "settingsSections") return true
        }
        return false
    }
    function findShown(view, text) {
        return find(view, (candidate) => candidate.text === text && shown(candidate) && !inTabBar(candidate))
    }

    // Each tab's sections and texts as a person reads them: top to bottom, a row left to right.
    function test_aTabShowsItsSectionsInOrder_data() {
        return [
            {tag: "Templates", tab: "Templates", gone: ["Note templates"], texts: ["Your note templates",
                "Choose one in a meeting to shape its draft outline and generated note. Each meeting keeps a copy, so "
                + "editing or deleting a template here does not change older meetings.",
                "Browse starter templates…", "Create from preset", "Blank template", "Use for new meetings"]},
            {tag: "Privacy", tab: "Privacy", gone: [], texts: ["Recording consent",
                "Remind me to share a disclosure when I start recording", "Help improve Nolt",
                "Share anonymous usage counts", "Read the privacy policy", "Privacy", "Audio recordings",
                "Include indexed meeting materials when creating AI notes"]},
            {tag: "Help", tab: "Help", gone: [], texts: ["Get help", "Send Feedback…", "Troubleshooting", "Nolt Help",
                App.settings.feedbackCaption, "Show Diagnostic Logs", "Welcome and demo"]},
            {tag: "AI & cost", tab: "ai", gone: [], texts: ["Ollama (advanced)", "Set up Ollama and download a model",
                "Guided setup checks the local service, downloads a model into your user profile, and lets you choose "
                + "it for notes or transcription. No Nolt account or AI API key is needed."]},
            {tag: "Storage", tab: "Storage", gone: [], texts: ["Storage", "Manage storage…", "Backups",
                "Private AI models", "No note-writing models downloaded. Set up private AI in AI & cost to add one.",
                "Show in File Manager"]},
        ]
    }
    function test_aTabShowsItsSectionsInOrder(data) {
        const window = createTemporaryObject(settingsWindowComponent, testCase)
        App.settings.openTab(data.tab.toLowerCase())
        tryVerify(() => window.visible)
        const view = window.contentItem
        waitForRendering(view)
        let before = null
        for (const text of data.texts) {
            const item = findShown(view, text)
            verify(item, "no " + text)
            const at = item.mapToItem(view, 0, 0)
            if (before) {
                const below = at.y >= before.at.y + before.item.height - 1
                const besides = Math.abs(at.y - before.at.y) < 4 && at.x > before.at.x
                verify(below || besides, text + " is not after " + before.item.text)
            }
            before = {item: item, at: at}
        }
        for (const text of data.gone) verify(!findShown(view, text), text)
        grabImage(view).save(TestControl.artifactPath("settings-" + data.tab.toLowerCase() + "-sections"))
        window.close()
    }

    function test_sendFeedbackOpensTheFeedbackWindowAndTheCaptionSaysWhereItGoes() {
        const view = createTemporaryObject(settingsView, testCase)
        openTab(view, "Help")
        const caption = App.settings.feedbackCaption
        const address = caption.substring("Send feedback directly to ".length, caption.indexOf(" from Nolt, "))
        verify(/^[^@ ]+@[^@ ]+$/.test(address), address)
        compare(caption, "Send feedback directly to " + address + " from Nolt, or open an email. You choose which "
            + "details to include; audio is never sent automatically.")
        const feedbackOpenings = signalSpy.createObject(testCase, {target: App.feedback, signalName: "openRequested"})
        mouseClick(findShown(view, "Send Feedback…"))
        compare(feedbackOpenings.count, 1)
        feedbackOpenings.destroy()
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    // A model's "Delete…" asks first: Cancel and Escape keep it, the dialog's button deletes it.
    // The app writes its notes with this model, and the row and the question say so.
    function test_aDownloadedModelIsDeletedOnlyOnceConfirmed() {
        const name = TestControl.placePartialWriterModel(1500)
        const window = createTemporaryObject(settingsWindowComponent, testCase)
        App.settings.openTab("storage")
        tryVerify(() => window.visible)
        const view = window.contentItem
        const overlay = window.Overlay.overlay
        const models = App.settings.privateModels
        const inDialog = (text) => find(overlay, (candidate) => candidate.text === text && shown(candidate))
        tryVerify(() => findShown(view, name) !== null, 5000, "no row of " + name)
        verify(find(view, (candidate) => typeof candidate.text === "string" && shown(candidate)
            && candidate.text.endsWith(" \u00b7 download paused")))
        verify(findShown(view, "In use"))
        const remove = find(view, (candidate) => candidate.text === "Delete…" && candidate.Accessible.name === "Delete… " + name)
        verify(remove && shown(remove))
        const ways = [
            {tag: "Cancel", close: () => mouseClick(inDialog("Cancel"))},
            {tag: "Escape", close: () => keyClick(Qt.Key_Escape)},
        ]
        for (const way of ways) {
            mouseClick(remove)
            tryVerify(() => inDialog("Delete " + name + "?") !== null, 5000, way.tag)
            verify(inDialog("Nolt writes your notes with this model. After deleting it, set up private AI again or "
                + "choose another writer. Your meetings are not affected."), way.tag)
            if (way.tag === "Cancel") {
                wait(300)  // the dialog fades in
                grabImage(view).save(TestControl.artifactPath("settings-storage-delete-model"))
            }
            way.close()
            tryVerify(() => !models.confirming, 5000, way.tag)
            tryVerify(() => inDialog("Delete " + name + "?") === null, 5000, way.tag)
            verify(window.visible && findShown(view, name), way.tag)
        }
        mouseClick(remove)
        tryVerify(() => inDialog(models.deleteButton) !== null)
        verify(models.deleteButton.startsWith("Delete ") && models.deleteButton !== "Delete " + name + "?")
        mouseClick(inDialog(models.deleteButton))
        tryVerify(() => findShown(view, models.emptyText) !== null)
        verify(!findShown(view, name))
        verify(!models.confirming)
        window.close()
    }

    function test_theMaterialsSwitchEditsOnlyTheDraft() {
        App.settings.shown()
        const view = createTemporaryObject(settingsView, testCase)
        openTab(view, "Privacy")
        const materials = findText(view, "Include indexed meeting materials when creating AI notes")
        verify(materials && shown(materials) && !materials.checked)
        mouseClick(materials)
        verify(App.settings.includeMaterials)
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("settings-privacy-materials"))
        // Shown again without a save, the window has the stored value: off.
        App.settings.shown()
        verify(!App.settings.includeMaterials)
        verify(!materials.checked)
    }
}
