#!/usr/bin/python3
# Works a running app through its accessibility tree (AT-SPI over the session's accessibility
# bus) as a screen reader or keyboard user does: it finds a shown control by its accessible name
# (and, if asked, its role), performs the control's own action, types into a field and reads what
# is shown. Only objects that are shown count, so a control of a hidden screen is gone even
# while Qt keeps its object; Qt calls an object scrolled out of the window hidden too, and
# "--hidden" counts every object the window holds.
#
#   a11y.py [OPTION...] COMMAND [ARGUMENT...]
#
# Commands:
#   names                 prints every shown name, one a line ("--roles" adds "<TAB>role")
#   wait NAME...          waits until a shown object has each NAME
#   wait-prefix TEXT      waits until a shown object has a name starting with TEXT
#   wait-next NAME NEXT   waits until a shown object named NAME has, next in tree order, one
#                         named NEXT: both read in one look, for a state that lasts seconds
#   gone NAME             waits until no shown object has NAME
#   press NAME            performs the control's press (a toggle's toggle) action once the
#                         control is enabled; "--action A" names another action of the control
#   click NAME            clicks the middle of the object NAME with the mouse (through the X
#                         server), for an object that offers no action, such as a file panel's entry
#   double-click NAME     the same twice in a row, as a person opens a file panel's folder
#   click-colour NAME RRGGBB  clicks the first spot of the object NAME drawn in that colour, as
#                         a person clicks the coloured link of running text
#   actions NAME          prints the control's action names
#   type NAME TEXT        replaces the text of the field NAME with TEXT (over the bus where the
#                         field takes it, else by focusing it and typing through the X server);
#                         a password field must then show as many mask characters, not TEXT
#   text NAME             prints the text the object NAME shows
#   description NAME      prints the help text (accessible description) of the object NAME
#   value NAME            prints the current, lowest and highest value of the slider or bar NAME
#   extents               prints "x y width height<TAB>role<TAB>name" of every shown object of the
#                         role asked for (--role, else push buttons), where it lies on the screen
#   fit WIDTHxHEIGHT      fails unless every shown button lies inside a screen of that size and
#                         none overlaps another of its window or sheet, and no shown text (a
#                         label, a button's title) lies even partly outside the sheet or window
#                         that holds it, save in a view that scrolls there (what is there
#                         counts where, and while, the view shows it); says what does not
#   focus NAME            gives the object NAME the keyboard focus
#   focused               prints the name of the object that has the keyboard focus
#   write TEXT            types TEXT through the X server into the field that has the keyboard
#                         focus, once one has it (for a field that has no name to find it by)
#   key KEY...            presses keys through the X server, as xdotool names them ("Tab",
#                         "space", "Return", "ctrl+n"), into whatever has the focus
#   activate [TITLE]      gives the app's window (the one titled TITLE, else its first) the
#                         keyboard (Xvfb has no window manager to do it), so that its focused
#                         control takes the keys
#   serve FOLDER          serves these commands (but listen) for one script through the FIFOs
#                         FOLDER/requests and FOLDER/replies until the process that started it
#                         ends: window-tools.sh keeps one running, so that a command costs a look
#                         at the tree instead of a Python start and a bus connection
#   listen                registers for every application's "object:" and "window:" events on
#                         the accessibility bus, as a screen reader such as Orca does, prints
#                         "listening" once registered and stays registered, counting what comes,
#                         until the app ends (--pid) or it gets SIGTERM; then prints
#                         "events <count>"
# Options (after the command):
#   --app NAME      the application's accessible name (default: $A11Y_APP, else "Nolt")
#   --role ROLE     only objects of this role (AT-SPI role name, e.g. "push button", "text")
#   --timeout S     how long press, type, text, focus and the waits look for their object
#                   (default: $A11Y_TIMEOUT, else 30)
#   --pid PID       stop waiting at once when this process has ended (default: $A11Y_PID)
#   --hidden        count the objects the window holds but does not show as well
#   --within NAME   only the first shown object named NAME (in tree order, so a dialog before
#                   its title's label) and the objects it holds count: a control of a modal
#                   sheet whose name the window behind it shows too
#   --sheet NAME    only the sheet (dialog), else the window, that holds the first shown object
#                   named NAME, and the objects it holds, count: a sheet with no title of its own
#   --nth N         only the Nth (from 1, in tree order) of the objects with the name (and role)
#                   asked for: one of a list's rows that each have a control of the same name, as
#                   a screen reader user goes through them in turn
#
# A command ends with 0 when it did what it says. Otherwise it ends with 1 and says what it
# expected and which names (with their roles) the application showed, so that a failing test
# reads on its own. Every control counts once: several shown objects with the name and role
# asked for, still several when the wait ends, are an error, as a screen reader user could not
# tell them apart either.
#
# The end-to-end scripts reach it through window-tools.sh (press, type_into, wait_for_names,
# wait_gone, keys, wait_for_focus, a11y), which pass the app's process and their wait. By hand,
# inside a session where nolt runs with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1:
#   a11y.py press "Skip for now"
#   a11y.py press "File"; a11y.py press "New Meeting" --role "menu item"
#   a11y.py type "Search meetings and notes" "budget"
#   a11y.py activate; a11y.py key Tab; a11y.py focused
# Qt's fields offer no EditableText over the bus, so typing goes through xdotool, as do keys.
# Use /usr/bin/python3: Debian's python3-dbus is installed for it.
import argparse
import os
import subprocess
import sys
import time

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"
ACTION = "org.a11y.atspi.Action"
COMPONENT = "org.a11y.atspi.Component"
EDITABLE = "org.a11y.atspi.EditableText"
TEXT = "org.a11y.atspi.Text"
VALUE = "org.a11y.atspi.Value"
PROPERTIES = "org.freedesktop.DBus.Properties"
ROLE_PASSWORD_TEXT = 40
STATE_CHECKED = 4
STATE_ENABLED = 8
STATE_FOCUSED = 12
STATE_VISIBLE = 30
# The action a control's activation performs, in order of preference; Qt names them so.
ACTIVATIONS = ("Press", "Toggle", "press", "click", "activate", "toggle")


class Failure(Exception):
    pass


class Node:
    def __init__(self, tree, bus_name, path, parent=None):
        self.tree = tree
        self.bus_name = str(bus_name)
        self.path = str(path)
        # The shown object whose children the look found this one among, if any.
        self.parent = parent
        self._proxy = None
        # The state words the look that found this object read, for what that look decides.
        self.states = None

    @property
    def proxy(self):
        # Made when first asked: a look reads most objects through Tree.batch() alone.
        if self._proxy is None:
            self._proxy = self.tree.bus.get_object(self.bus_name, self.path, introspect=False)
        return self._proxy

    def name(self):
        return str(self.proxy.Get(ACCESSIBLE, "Name", dbus_interface=PROPERTIES))

    def description(self):
        return str(self.proxy.Get(ACCESSIBLE, "Description", dbus_interface=PROPERTIES))

    def role(self):
        return str(self.proxy.GetRoleName(dbus_interface=ACCESSIBLE))

    def has_state(self, state):
        """Asks the app now."""
        self.states = self.proxy.GetState(dbus_interface=ACCESSIBLE)
        return self.shows(state)

    def shows(self, state):
        """As the last look read it (asking now if none did)."""
        if self.states is None:
            return self.has_state(state)
        if isinstance(self.states, Exception):
            raise self.states
        return bool(int(self.states[state // 32]) & (1 << (state % 32)))

    def interfaces(self):
        return [str(i) for i in self.proxy.GetInterfaces(dbus_interface=ACCESSIBLE)]

    def children(self):
        return [Node(self.tree, n, p) for n, p in self.proxy.GetChildren(dbus_interface=ACCESSIBLE)]


CONNECTION = []


def accessibility_bus():
    """The session's accessibility bus, connected once for every command the process serves, with
    a main loop, so that a look sends a whole level's questions at once (Tree.batch())."""
    if not CONNECTION:
        address = dbus.SessionBus().get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
        CONNECTION.append(dbus.bus.BusConnection(str(address), mainloop=dbus.mainloop.glib.DBusGMainLoop()))
    return CONNECTION[0]


class Tree:
    """The shown objects of one application, read again on every look."""

    def __init__(self, app, pid, hidden=False, within=None, nth=None, sheet=None):
        self.bus = accessibility_bus()
        self.context = GLib.MainContext.default()
        self.app = app
        self.pid = pid
        self.hidden = hidden
        self.within = within
        self.nth = nth
        self.sheet = sheet

    def application(self):
        registry = Node(self, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        for candidate in registry.children():
            try:
                if candidate.name() == self.app:
                    return candidate
            except dbus.DBusException:
                continue
        return None

    def shown(self):
        """(node, name) of every shown object (every object, with hidden), in tree order; a hidden
        object hides its subtree. With within, only the first object of that name and what it
        holds count."""
        root = self.application()
        if root is None:
            return []
        found = self.walk(root)
        if self.sheet is not None:
            at = next((node for node, shown in found[1:] if shown == self.sheet), None)
            while at is not None and at.parent is not root and at.role() not in ("dialog", "frame", "window"):
                at = at.parent
            return self.walk(at) if at is not None else []
        if self.within is None:
            return found
        # Not the application itself, which shares its name with its main window.
        scope = next((node for node, shown in found[1:] if shown == self.within), None)
        return self.walk(scope) if scope is not None else []

    def walk(self, root):
        """Breadth first from root, so in the order a queue of the objects met would give. The
        tree is read a level at a time, all of a level's questions (its objects' states, names
        and children) sent at once: the app answers them back to back, and a look waits for one
        round trip a level instead of three for each object. The names and children of an object
        that turns out hidden are read and left unused."""
        found, level, seen = [], [root], set()
        while level:
            fresh = []
            for node in level:
                if node.path not in seen:
                    seen.add(node.path)
                    fresh.append(node)
            checked = [not self.hidden and node is not root for node in fresh]
            calls = []
            for node, check in zip(fresh, checked):
                if check:
                    calls.append((node, ACCESSIBLE, "GetState", "", ()))
                calls.append((node, PROPERTIES, "Get", "ss", (ACCESSIBLE, "Name")))
                calls.append((node, ACCESSIBLE, "GetChildren", "", ()))
            answers = iter(self.batch(calls))
            level = []
            for node, check in zip(fresh, checked):
                if check:
                    node.states = next(answers)
                name, held = next(answers), next(answers)
                # An object that went away while the tree was read counts as not shown.
                if check and (isinstance(node.states, Exception) or not node.shows(STATE_VISIBLE)):
                    continue
                if isinstance(name, Exception):
                    continue
                found.append((node, str(name)))
                if not isinstance(held, Exception):
                    level.extend(Node(self, n, p, node) for n, p in held)
        return found

    def batch(self, calls, at_once=256):
        """Sends the calls (node, interface, method, signature, arguments) without waiting for
        each answer; returns each one's answer, or its DBusException, in their order."""
        answers = [None] * len(calls)
        for start in range(0, len(calls), at_once):
            waiting = [0]

            def answered(index, value):
                answers[index] = value
                waiting[0] -= 1

            for index in range(start, min(start + at_once, len(calls))):
                node, interface, method, signature, arguments = calls[index]
                waiting[0] += 1
                self.bus.call_async(node.bus_name, node.path, interface, method, signature, arguments,
                                    lambda value, index=index: answered(index, value),
                                    lambda error, index=index: answered(index, error))
            while waiting[0]:
                self.context.iteration(True)
        return answers

    def matches(self, name, role):
        result = []
        for node, shown in self.shown():
            if shown != name:
                continue
            try:
                if role is None or node.role() == role:
                    result.append(node)
            except dbus.DBusException:
                continue
        return result[self.nth - 1:self.nth] if self.nth else result

    def names(self):
        return [shown for _, shown in self.shown() if shown]

    def ended(self):
        if not self.pid:
            return False
        try:
            os.kill(int(self.pid), 0)
            return False
        except ProcessLookupError:
            return True
        except PermissionError:
            return False

    def until(self, timeout, expected, look):
        """Calls look() until it returns something other than None, or fails saying expected."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                result = look()
            except dbus.DBusException:
                result = None
            if result is not None:
                return result
            if self.ended():
                raise Failure(f"the app ended while waiting for {expected}")
            if time.monotonic() >= deadline:
                raise Failure(f"expected {expected} within {timeout:g} s; {self.describe()}")
            time.sleep(0.3)

    def describe(self):
        try:
            if self.application() is None:
                return f"no application named \"{self.app}\" is on the accessibility bus"
            names = [f"{shown} ({node.role()})" for node, shown in self.shown() if shown]
        except dbus.DBusException as error:
            return f"the accessibility tree could not be read ({error.get_dbus_name()})"
        return "the app showed:\n  " + "\n  ".join(names) if names else "the app showed no names"


def describe_target(name, role):
    return f"\"{name}\"" + (f" ({role})" if role else "")


def one(tree, args, why, fits=lambda node: True):
    """The one shown object named args.name (with args.role, if given) for which fits(node) holds."""
    target = describe_target(args.name, args.role)

    # Two at once can be a moment of a view being replaced (a list's delegates, a dialog's page):
    # only two that stay until the wait ends are the error.
    ambiguous = []

    def look():
        found = [node for node in tree.matches(args.name, args.role) if fits(node)]
        ambiguous.clear()
        if len(found) > 1:
            roles = ", ".join(node.role() for node in found)
            ambiguous.append(Failure(f"{len(found)} shown objects named {target} {why} ({roles}); give --role"))
            return None
        return found[0] if found else None

    try:
        return tree.until(args.timeout, f"a shown object named {target} {why}", look)
    except Failure:
        if ambiguous:
            raise ambiguous[0]
        raise


def implements(interface):
    return lambda node: interface in node.interfaces()


def action_names(node):
    if ACTION not in node.interfaces():
        return []
    count = int(node.proxy.Get(ACTION, "NActions", dbus_interface=PROPERTIES))
    return [str(node.proxy.GetName(i, dbus_interface=ACTION)) for i in range(count)]


def press(tree, args):
    wanted = [args.action] if args.action else list(ACTIVATIONS)
    # A person waits until a dimmed control can be used; an action on it would do nothing.
    node = one(tree, args, f"with the action {' or '.join(wanted)}, enabled",
               lambda candidate: any(w in action_names(candidate) for w in wanted) and candidate.shows(STATE_ENABLED))
    names = action_names(node)
    index = names.index(next(w for w in wanted if w in names))
    if not node.proxy.DoAction(index, dbus_interface=ACTION):
        raise Failure(f"{describe_target(args.name, args.role)} refused its action {names[index]}")


# Qt's double-click interval, 400 ms, with a margin.
DOUBLE_CLICK_SECONDS = 0.5


def pointer_to(x, y):
    """xdotool's words that move the pointer to (x, y) and wait until it is there. Its --sync
    waits for the pointer to move, which one already there never does, and gives up only after
    about 15 s (a panel's next folder often lists its entry where the last one was clicked): a
    pointer already there is left where it is, once a click just before at the same spot can no
    longer make this one its double click, as a person's next click there comes later too."""
    shown = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True,
                           check=True).stdout
    at = dict(line.split("=", 1) for line in shown.split())
    if (int(at["X"]), int(at["Y"])) == (x, y):
        time.sleep(DOUBLE_CLICK_SECONDS)
        return []
    return ["mousemove", "--sync", str(x), str(y)]


def click(tree, args, times=1):
    """Clicks the middle of the object with the mouse, for what offers no action of its own (the
    entries of Qt's own file panel), or as a person with a pointer does."""
    node = one(tree, args, "on the screen", implements(COMPONENT))
    x, y, width, height = (int(v) for v in node.proxy.GetExtents(0, dbus_interface=COMPONENT))
    if width <= 0 or height <= 0:
        raise Failure(f"{describe_target(args.name, args.role)} has no extent on the screen")
    subprocess.run(["xdotool", *pointer_to(x + width // 2, y + height // 2),
                    "click", "--repeat", str(times), "--delay", "80", "1"], check=True)


def double_click(tree, args):
    click(tree, args, 2)


def click_colour(tree, args):
    """Clicks the first spot inside the object drawn in the colour args.colour ("rrggbb"), as a
    person clicks the coloured link of running text (Qt gives its text no character extents)."""
    node = one(tree, args, "on the screen", implements(COMPONENT))
    x, y, width, height = (int(v) for v in node.proxy.GetExtents(0, dbus_interface=COMPONENT))
    if width <= 0 or height <= 0:
        raise Failure(f"{describe_target(args.name, args.role)} has no extent on the screen")
    pixels = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", f"{width}x{height}",
                             "-i", f"{os.environ['DISPLAY']}+{x},{y}", "-frames:v", "1", "-f", "rawvideo",
                             "-pix_fmt", "rgb24", "-"], check=True, capture_output=True).stdout
    wanted = bytes.fromhex(args.colour)
    for row in range(height):
        for column in range(width):
            at = (row * width + column) * 3
            if pixels[at:at + 3] == wanted:
                subprocess.run(["xdotool", *pointer_to(x + column + 1, y + row + 1), "click", "1"], check=True)
                return
    raise Failure(f"{describe_target(args.name, args.role)} shows nothing in the colour #{args.colour}")


def actions(tree, args):
    for name in action_names(one(tree, args, "that has actions", implements(ACTION))):
        print(name)


def type_text(tree, args):
    node = one(tree, args, "that can be typed into", implements(TEXT))
    target = describe_target(args.name, args.role)
    if EDITABLE in node.interfaces():
        if not node.proxy.SetTextContents(args.text, dbus_interface=EDITABLE):
            raise Failure(f"the field {target} refused the text")
    else:
        # Qt's fields take no text over the bus: type it as a person does, into the focused field.
        if not node.proxy.GrabFocus(dbus_interface=COMPONENT):
            raise Failure(f"the field {target} did not take the focus")
        tree.until(args.timeout, f"the field {target} to have the keyboard focus",
                   lambda: True if node.has_state(STATE_FOCUSED) else None)
        keys("ctrl+a", "BackSpace")
        subprocess.run(["xdotool", "type", "--delay", "20", "--", args.text], check=True)
    if int(node.proxy.GetRole(dbus_interface=ACCESSIBLE)) == ROLE_PASSWORD_TEXT:
        # A password field shows one mask character for each typed one, never the text.
        tree.until(args.timeout, f"the password field {target} showing {len(args.text)} masked characters",
                   lambda: True if len(shown_text(node)) == len(args.text) and args.text not in shown_text(node)
                   else None)
    else:
        tree.until(args.timeout, f"the field {target} showing \"{args.text}\"",
                   lambda: True if shown_text(node) == args.text else None)


def write(tree, args):
    tree.until(args.timeout, "a field with the keyboard focus",
               lambda: True if any(node.shows(STATE_FOCUSED) and TEXT in node.interfaces()
                                   and node.role() in ("text", "entry", "password text")
                                   for node, _ in tree.shown()) else None)
    subprocess.run(["xdotool", "type", "--delay", "20", "--", args.text], check=True)


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def key(tree, args):
    keys(*args.keys)


def activate(tree, args):
    """Gives the app's window the X input focus, as a window manager does when a person clicks it."""
    if not tree.pid:
        raise Failure("activate needs the app's process (--pid)")
    search = ["xdotool", "search", "--onlyvisible", "--pid", str(tree.pid)]
    if args.title:
        search[2:2] = ["--all"]
        search += ["--name", f"^{args.title}$"]

    # xdotool's --sync waits for the focus without end, and a window found a moment ago can be
    # gone (a closing panel or menu): each try is bounded, and a new search follows a miss.
    def focused():
        found = subprocess.run(search, capture_output=True, text=True).stdout.split()
        if not found:
            return None
        try:
            done = subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], timeout=2)
        except subprocess.TimeoutExpired:
            return None
        return found[0] if done.returncode == 0 else None

    tree.until(args.timeout, "a shown window of the app" + (f" titled \"{args.title}\"" if args.title else "") +
               " that takes the input focus", focused)


def listen(tree, args):
    """A screen reader's registration: Qt announces its objects' changes (shown, hidden,
    destroyed) only while a client listens for them, the app's own teardown included."""
    import signal

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    # A connection of its own, whose events the loop below reads as they come.
    address = dbus.SessionBus().get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(str(address))
    received = [0]

    def count(*_):
        received[0] += 1

    for interface in ("org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window"):
        bus.add_signal_receiver(count, dbus_interface=interface)
    registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", introspect=False)
    for event in ("object:", "window:"):
        registry.RegisterEvent(event, dbus.Array([], signature="s"), "", dbus_interface="org.a11y.atspi.Registry")
    print("listening", flush=True)
    loop = GLib.MainLoop()

    def check():
        if tree.ended():
            loop.quit()
            return False
        return True

    GLib.timeout_add(100, check)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
    loop.run()
    print(f"events {received[0]}", flush=True)


def shown_text(node):
    count = int(node.proxy.Get(TEXT, "CharacterCount", dbus_interface=PROPERTIES))
    return str(node.proxy.GetText(0, count, dbus_interface=TEXT))


def text(tree, args):
    print(shown_text(one(tree, args, "that shows text", implements(TEXT))))


def description(tree, args):
    """The help text a screen reader gives for the shown object named args.name."""
    print(one(tree, args, "").description())


def value(tree, args):
    node = one(tree, args, "that shows a value", implements(VALUE))
    print(" ".join(f"{float(node.proxy.Get(VALUE, part, dbus_interface=PROPERTIES)):g}"
                   for part in ("CurrentValue", "MinimumValue", "MaximumValue")))


def focus(tree, args):
    node = one(tree, args, "that can take the focus", implements(COMPONENT))
    if not node.proxy.GrabFocus(dbus_interface=COMPONENT):
        raise Failure(f"{describe_target(args.name, args.role)} did not take the focus")


def focused(tree, args):
    """The object with the keyboard focus: the innermost focused one, as its window and the
    containers around it say they hold the focus too."""
    def look():
        inside = [(node, shown) for node, shown in tree.shown()
                  if node.shows(STATE_FOCUSED) and (args.role is None or node.role() == args.role)]
        return inside[-1][1] if inside else None

    print(tree.until(args.timeout, "an object with the keyboard focus", look))


def checked(tree, args):
    """Waits until the shown object named args.name is checked (a chosen tab, a ticked box)."""
    tree.until(args.timeout, f"a shown object named {describe_target(args.name, args.role)} that is checked",
               lambda: True if any(node.has_state(STATE_CHECKED) for node in tree.matches(args.name, args.role))
               else None)


def wait(tree, args):
    for name in args.names:
        tree.until(args.timeout, f"a shown object named {describe_target(name, args.role)}",
                   lambda: True if tree.matches(name, args.role) else None)


def wait_prefix(tree, args):
    tree.until(args.timeout, f"a shown object whose name starts with \"{args.prefix}\"",
               lambda: True if any(n.startswith(args.prefix) for n in tree.names()) else None)


def wait_next(tree, args):
    def look():
        shown = tree.names()
        return True if any(a == args.name and b == args.next for a, b in zip(shown, shown[1:])) else None

    tree.until(args.timeout, f"a shown object named \"{args.name}\" followed by one named \"{args.next}\"", look)


def extents(tree, args):
    wanted = args.role or "push button"
    for node, shown in tree.shown():
        # An object that went away after the walk read it counts as not shown, as in walk().
        try:
            if node.role() != wanted or COMPONENT not in node.interfaces():
                continue
            x, y, width, height = (int(v) for v in node.proxy.GetExtents(0, dbus_interface=COMPONENT))
        except dbus.DBusException:
            continue
        print(f"{x} {y} {width} {height}\t{wanted}\t{shown}")


# Roles of the objects that show a text of their own, which a person must see whole.
TEXT_ROLES = ("label", "heading", "push button", "check box", "radio button", "toggle button", "page tab",
              "combo box", "link")
# Roles of what the app clips its content to: its windows and its sheets.
CLIP_ROLES = ("frame", "window", "dialog")


def inside(box, bounds):
    x, y, width, height = box
    left, top, room_width, room_height = bounds
    return left <= x and top <= y and x + width <= left + room_width and y + height <= top + room_height


def fit(tree, args):
    """Fails unless the view fits the screen args.screen ("WIDTHxHEIGHT"): every shown button lies
    inside the screen, no two shown buttons of one window or sheet overlap, and no shown object with
    a text of its own lies even partly outside the sheet or window that holds it (which cuts it
    off), unless it lies in a view that scrolls there (one that holds a scroll bar, or the band a
    bar spans where it hangs straight on the sheet or window): a person scrolls to that. An object
    in such a view is judged by the part of it the view shows, and not at all while it shows none."""
    screen = tuple(int(v) for v in args.screen.split("x"))
    found = tree.shown()
    calls = []
    for node, _ in found:
        calls += [(node, ACCESSIBLE, "GetRoleName", "", ()), (node, COMPONENT, "GetExtents", "u", (0,))]
    answers = iter(tree.batch(calls))
    role, box = {}, {}
    for node, _ in found:
        named, extent = next(answers), next(answers)
        role[id(node)] = "" if isinstance(named, Exception) else str(named)
        box[id(node)] = None if isinstance(extent, Exception) else tuple(int(v) for v in extent)
    # What each shown scroll bar scrolls: the object that holds it, all of it; but a bar that
    # hangs straight on a sheet or window (its view has no object of its own) scrolls only the
    # band it spans, so that the sheet's other controls are still checked.
    scrollers = {}
    for node, _ in found:
        if role[id(node)] != "scroll bar" or not node.parent or box[id(node)] is None:
            continue
        band = None
        if role.get(id(node.parent)) in CLIP_ROLES:
            x, y, width, height = box[id(node)]
            band = (1, y, y + height) if height >= width else (0, x, x + width)
        scrollers.setdefault(id(node.parent), []).append(band)

    def scrolls(view, node):
        """The part of view whose scroll bars scroll node (the whole screen where view has no
        place of its own), or None where they do not."""
        x, y, width, height = box.get(id(view)) or (0, 0) + screen
        for band in scrollers.get(id(view), []):
            if band is None:
                return x, y, width, height
            axis, start, end = band
            if box[id(node)][axis] < end and box[id(node)][axis] + box[id(node)][axis + 2] > start:
                return (x, start, width, end - start) if axis == 1 else (start, y, end - start, height)
        return None

    def clipped(shown, view):
        """What of the box shown the part view of a scrolling view shows, or None where none."""
        x, y, width, height = shown
        left, top, room_width, room_height = view
        right, bottom = min(x + width, left + room_width), min(y + height, top + room_height)
        x, y = max(x, left), max(y, top)
        return (x, y, right - x, bottom - y) if right > x and bottom > y else None

    def said(node, name):
        x, y, width, height = box[id(node)]
        return f"\"{name}\" ({role[id(node)]}) at {x},{y} {width}x{height}"

    wrong, buttons = [], {}
    name_of = {id(node): name for node, name in found}
    for node, name in found:
        kind = role[id(node)]
        if kind not in TEXT_ROLES or box[id(node)] is None or not name:
            continue
        if box[id(node)][2] <= 0 or box[id(node)][3] <= 0:
            continue
        # The nearest sheet or window holds the object; above a scrolling view it lies where a
        # person scrolls to it. It is met where its scrolling views show it (seen): one scrolled
        # out of sight is scrolled to, as the app's views bring the control with the focus into
        # sight, and takes no room on the screen until then.
        holder, scrolled, at, seen = None, False, node.parent, box[id(node)]
        while at is not None:
            view = scrolls(at, node)
            scrolled = scrolled or view is not None
            if view is not None and seen is not None:
                seen = clipped(seen, view)
            if role.get(id(at)) in CLIP_ROLES and box.get(id(at)):
                holder = holder or at
                # Past a scrolling view what it shows must still lie inside, not the view itself
                # run past the sheet or window.
                if seen is not None and not inside(seen, box[id(at)]):
                    wrong.append(f"{said(node, name)} is cut off by {said(at, name_of[id(at)])}")
                    break
            at = at.parent
        if kind == "push button" and seen is not None:
            if not inside(seen, (0, 0) + screen):
                wrong.append(f"{said(node, name)} lies outside the {args.screen} screen")
            buttons.setdefault(id(holder), []).append((node, seen))
    for group in buttons.values():
        for i, (node, (x, y, w, h)) in enumerate(group):
            for other, (x2, y2, w2, h2) in group[i + 1:]:
                if x < x2 + w2 and x2 < x + w and y < y2 + h2 and y2 < y + h:
                    wrong.append(f"{said(node, name_of[id(node)])} overlaps {said(other, name_of[id(other)])}")
    print(f"{sum(len(group) for group in buttons.values())} buttons", file=sys.stderr)
    if wrong:
        raise Failure("the view does not fit:\n  " + "\n  ".join(wrong))


def gone(tree, args):
    tree.until(args.timeout, f"no shown object named {describe_target(args.name, args.role)}",
               lambda: True if not tree.matches(args.name, args.role) else None)


def names(tree, args):
    for node, shown in tree.shown():
        if not shown:
            continue
        if not args.roles:
            print(shown)
            continue
        # An object that went away after the walk read it counts as not shown, as in walk().
        try:
            role = node.role()
        except dbus.DBusException:
            continue
        print(f"{shown}\t{role}")


def parser():
    common = argparse.ArgumentParser(add_help=False)
    common.add_argument("--app", default=os.environ.get("A11Y_APP", "Nolt"))
    common.add_argument("--role")
    common.add_argument("--timeout", type=float, default=float(os.environ.get("A11Y_TIMEOUT", "30")))
    common.add_argument("--pid", default=os.environ.get("A11Y_PID"))
    common.add_argument("--hidden", action="store_true")
    common.add_argument("--within")
    common.add_argument("--nth", type=int)
    common.add_argument("--sheet")
    top = argparse.ArgumentParser(description="Works an app through its accessibility tree.")
    commands = top.add_subparsers(dest="command", required=True)

    def command(name, *arguments):
        sub = commands.add_parser(name, parents=[common])
        for argument in arguments:
            sub.add_argument(argument)
        return sub

    command("names").add_argument("--roles", action="store_true")
    command("wait").add_argument("names", nargs="+")
    command("wait-prefix", "prefix")
    command("wait-next", "name", "next")
    command("gone", "name")
    command("press", "name").add_argument("--action")
    command("click", "name")
    command("double-click", "name")
    command("click-colour", "name", "colour")
    command("actions", "name")
    command("type", "name", "text")
    command("text", "name")
    command("description", "name")
    command("value", "name")
    command("extents")
    command("fit", "screen")
    command("focus", "name")
    command("focused")
    command("checked", "name")
    command("write", "text")
    command("key").add_argument("keys", nargs="+")
    command("activate").add_argument("title", nargs="?")
    command("listen")
    return top


COMMANDS = {"names": names, "wait": wait, "wait-prefix": wait_prefix, "wait-next": wait_next, "gone": gone, "press": press,
            "click": click, "double-click": double_click, "click-colour": click_colour, "extents": extents, "fit": fit, "actions": actions, "type": type_text, "text": text, "description": description, "value": value, "focus": focus, "focused": focused, "checked": checked, "write": write, "key": key,
            "activate": activate, "listen": listen}


def run(argv):
    args = parser().parse_args(argv)
    tree = Tree(args.app, args.pid, args.hidden, args.within, args.nth, args.sheet)
    try:
        COMMANDS[args.command](tree, args)
    except Failure as failure:
        print(f"a11y {args.command}: {failure}", file=sys.stderr)
        return 1
    return 0


def serve(folder):
    """Serves commands for one script until the process that started it ends. A request, written
    into FOLDER/requests, is a count and that many NUL-ended fields: the app's process (for
    --pid), the wait (for --timeout), the command and its arguments. Its output goes to
    FOLDER/output, its errors to FOLDER/errors, then its status as a line into FOLDER/replies."""
    import faulthandler
    import select
    import traceback
    from contextlib import redirect_stderr, redirect_stdout

    # A crash in the bus libraries says where, instead of ending the script's driver unseen.
    faulthandler.enable()
    parent = os.getppid()
    # Opened for writing too, so that neither open waits for the other side and a request's
    # end is its count, not an end of file.
    requests = os.open(os.path.join(folder, "requests"), os.O_RDWR)
    replies = os.open(os.path.join(folder, "replies"), os.O_RDWR)
    pending = b""

    def field():
        nonlocal pending
        while b"\0" not in pending:
            while not select.select([requests], [], [], 1)[0]:
                if os.getppid() != parent:
                    raise EOFError
            pending += os.read(requests, 65536)
        value, _, pending = pending.partition(b"\0")
        return value.decode()

    while True:
        try:
            fields = [field() for _ in range(int(field()))]
        except EOFError:
            return 0
        os.environ["A11Y_PID"], os.environ["A11Y_TIMEOUT"] = fields[:2]
        with open(os.path.join(folder, "output"), "w") as output, open(os.path.join(folder, "errors"), "w") as errors:
            with redirect_stdout(output), redirect_stderr(errors):
                try:
                    status = run(fields[2:])
                except SystemExit as end:
                    status = end.code if isinstance(end.code, int) else 2
                except Exception:
                    traceback.print_exc()
                    status = 1
        os.write(replies, f"{status}\n".encode())


def main():
    if sys.argv[1:2] == ["serve"]:
        return serve(sys.argv[2])
    return run(sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
