"""The window as a screen reader meets it, read from outside the program over
AT-SPI, the Linux accessibility bus, with Debian's pyatspi.

Started next to a config.txt, the program must show as an application with
one window (role "frame", named by its caption), announce that window when
it becomes active, and offer every control with its role, name, states and
(for fields) text. Pressing "Save Config.txt" through AT-SPI, as a screen
reader's user does, must announce the status: the status shows as a
notification named "Saved", which Orca reads out. A second save, whose
status text does not change, must be announced again.

"Tracks..." must open the Tracks window as a dialog named by its title, with
its table of the slides and its buttons named, and "Close" close it.

Usage: screen_reader_test.py PROGRAM CONFIG_FILE
Run it on an X display under its own session bus (screen_reader_test.sh
does both); it starts the accessibility bus through that session bus.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402

import pyatspi  # noqa: E402

CAPTION = "3D slide rotary viewer configuration 1.0"
DEADLINE_SECONDS = 60

# Every control of the window as a screen reader gets it after start-up next
# to the fixture (A=12, B=0, C=0, D=30, E=0, F=1, H=30): role, name, the
# states that matter ("checked", "enabled", "showing"; a state not listed
# must be absent) and a field's text.
EXPECTED_CONTROLS = [
    ("push button", "Load Config.txt", {"enabled", "showing"}, None),
    ("text", "Configuration file", {"showing"}, "config.txt"),
    ("label", "Vandrel 3D slide rotary viewer configuration", {"enabled", "showing"}, None),
    ("push button", "Save Config.txt", {"enabled", "showing"}, None),
    ("radio button", "10-slide rotary viewer", {"enabled", "showing"}, None),
    ("radio button", "21-slide rotary viewer", {"checked", "enabled", "showing"}, None),
    ("label", "Amount of slides in drum:", {"enabled", "showing"}, None),
    ("text", "Amount of slides in drum:", {"enabled", "showing"}, "12"),
    ("check box", "Fade in-out slide illumination?", {"enabled", "showing"}, None),
    ("label", "Return to first slide in seconds", {"enabled", "showing"}, None),
    ("text", "Turn off lamp after x seconds:", {"showing"}, "0"),
    ("check box", "Return to first slide?", {"checked", "enabled", "showing"}, None),
    ("label", "Turn off lamp after x seconds:", {"showing"}, None),
    ("text", "Return to first slide in seconds", {"enabled", "showing"}, "30"),
    ("label", "Fixed interval slide exchange seconds?", {"showing"}, None),
    ("text", "Fixed interval slide exchange seconds?", {"showing"}, "0"),
    ("check box", "MP3 audio", {"checked", "enabled", "showing"}, None),
    ("check box", "Fixed slide exchange interval?", {"enabled", "showing"}, None),
    ("check box", "lamp is alway's on", {"checked", "enabled", "showing"}, None),
    ("image", "10-slide rotary viewer", {"enabled", "showing"}, None),
    ("image", "21-slide rotary viewer", {"enabled", "showing"}, None),
    ("image", "Not saved", {"enabled"}, None),
    ("image", "Saved", {"enabled"}, None),
    ("text", "Audio Volume", {"enabled", "showing"}, "30"),
    ("label", "Audio Volume", {"enabled", "showing"}, None),
    ("notification", "Loaded", {"enabled", "showing"}, None),
    ("push button", "New config.txt", {"enabled", "showing"}, None),
    ("push button", "Cancel and exit", {"enabled", "showing"}, None),
    # The card check, named by its text: the fixture's folder has no MP3 folder.
    ("label", "No MP3 folder found", {"enabled", "showing"}, None),
    ("push button", "Tracks\u2026", {"enabled", "showing"}, None),
]
TRACKS_TITLE = "MP3 tracks on the card"
# What the Tracks window offers a screen reader: its role and name, of each.
TRACKS_CONTROLS = [
    ("table", "Tracks of the slides"),
    ("push button", "Add\u2026"),
    ("push button", "Move up"),
    ("push button", "Move down"),
    ("push button", "Remove"),
    ("push button", "Close"),
]
STATES = {
    "checked": pyatspi.STATE_CHECKED,
    "enabled": pyatspi.STATE_ENABLED,
    "showing": pyatspi.STATE_SHOWING,
}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def describe(accessible):
    states = {name for name, state in STATES.items() if accessible.getState().contains(state)}
    text = None
    if accessible.getRoleName() == "text":
        text_interface = accessible.queryText()
        text = text_interface.getText(0, text_interface.characterCount)
    return (accessible.getRoleName(), accessible.name.strip(), states, text)


def find_program(program_name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == program_name:
            return application
    return None


def press(accessible):
    """Does the "press" action, as a screen reader's user does."""
    action = accessible.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == "Press":
            action.doAction(index)
            return
    fail("%s has no Press action" % accessible.name)


class Test:
    def __init__(self, program, work):
        self.program = program
        self.work = work
        self.process = None
        self.application = None
        self.window = None
        self.activated = []  # captions of the window:activate events
        self.announced = []  # names of the notifications shown
        self.saves = 0
        self.waiting_for = "nothing in particular"
        self.step = self.start

    # Events from the program, as a screen reader receives them.
    def on_event(self, event):
        try:
            if event.host_application is None or event.host_application.name != self.program_name:
                return
            if event.type == "window:activate":
                self.activated.append((event.source.getRoleName(), str(event.any_data)))
            elif event.type.startswith("object:state-changed:showing") and event.detail1 == 1:
                if event.source.getRoleName() == "notification":
                    self.announced.append(event.source.name)
        except Exception as error:  # an object that went away meanwhile
            print("event not read: %s" % error, flush=True)

    @property
    def program_name(self):
        return os.path.basename(self.program)

    def run(self):
        # A screen reader listens for name changes too, which keeps the names
        # it has read up to date.
        pyatspi.Registry.registerEventListener(
            self.on_event, "window:activate", "object:state-changed:showing",
            "object:property-change:accessible-name")
        self.deadline = time.monotonic() + DEADLINE_SECONDS
        GLib.timeout_add(100, self.tick)
        pyatspi.Registry.start()

    def tick(self):
        if time.monotonic() > self.deadline:
            fail("gave up while %s (for %s)" % (self.step.__doc__, self.waiting_for))
            pyatspi.Registry.stop()
            return False
        try:
            done = self.step()
        except Exception as error:
            fail("%s: %r" % (self.step.__doc__, error))
            pyatspi.Registry.stop()
            return False
        if done:
            pyatspi.Registry.stop()
            return False
        return True

    def start(self):
        """starting the program"""
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.log = open(os.path.join(self.work, "program.log"), "w")
        self.process = subprocess.Popen(
            [self.program], cwd=os.path.join(self.work, "card"), env=environment,
            stdout=self.log, stderr=subprocess.STDOUT)
        self.step = self.wait_for_window
        return False

    def wait_for_window(self):
        """waiting for the program's window on the accessibility bus"""
        if self.process.poll() is not None:
            raise RuntimeError("the program ended with exit code %d" % self.process.returncode)
        self.application = find_program(self.program_name)
        if self.application is None or self.application.childCount < 1:
            self.waiting_for = "the application %r on the bus" % self.program_name
            return False
        if not self.activated:
            self.waiting_for = "the window's window:activate event"
            return False
        self.window = self.application.getChildAtIndex(0)
        self.check_tree()
        self.step = self.save
        return False

    def check_tree(self):
        print("application %r with %d window(s)" % (self.application.name, self.application.childCount))
        if self.application.childCount != 1:
            fail("the program shows %d windows, not one" % self.application.childCount)
        window = describe(self.window)
        print("window: %s %r, states %s" % (window[0], window[1], sorted(window[2])))
        if window[:2] != ("frame", CAPTION):
            fail("the window is %s %r, not a frame named by its caption" % window[:2])
        print("window:activate events: %r" % self.activated)
        if ("frame", CAPTION) not in self.activated:
            fail("no window:activate event for a frame named %r" % CAPTION)
        controls = [describe(self.window.getChildAtIndex(i)) for i in range(self.window.childCount)]
        for control in controls:
            print("  %-12s %-45r %-28s %s" % (control[0], control[1], ",".join(sorted(control[2])),
                                              "" if control[3] is None else repr(control[3])))
        missing = [c for c in EXPECTED_CONTROLS if c not in controls]
        unexpected = [c for c in controls if c not in EXPECTED_CONTROLS]
        for control in missing:
            fail("no control %r" % (control,))
        for control in unexpected:
            fail("unexpected control %r" % (control,))

    def control(self, role, name):
        for index in range(self.window.childCount):
            child = self.window.getChildAtIndex(index)
            if child.getRoleName() == role and child.name == name:
                return child
        raise RuntimeError("no %s %r" % (role, name))

    def save(self):
        """pressing Save Config.txt"""
        self.announced.clear()
        press(self.control("push button", "Save Config.txt"))
        self.saves += 1
        self.step = self.wait_for_announcement
        return False

    def wait_for_announcement(self):
        """waiting for the status to be announced after a save"""
        if not self.announced:
            self.waiting_for = "a notification shown after save %d" % self.saves
            return False
        print("save %d announced: %r" % (self.saves, self.announced))
        if self.announced != ["Saved"]:
            fail("save %d announced %r, not once \"Saved\"" % (self.saves, self.announced))
        if self.saves < 2:
            self.step = self.save
            return False
        tick = describe(self.control("image", "Saved"))
        cross = describe(self.control("image", "Not saved"))
        print("after the saves: tick %s, cross %s" % (sorted(tick[2]), sorted(cross[2])))
        if "showing" not in tick[2] or "showing" in cross[2]:
            fail("the green tick is not what shows after a save")
        self.step = self.open_tracks
        return False

    def open_tracks(self):
        """pressing Tracks..."""
        press(self.control("push button", "Tracks\u2026"))
        self.step = self.wait_for_tracks
        return False

    def wait_for_tracks(self):
        """waiting for the Tracks window"""
        dialogs = [window for window, role in self.windows() if role == "dialog"]
        if not dialogs:
            self.waiting_for = "a dialog beside the window"
            return False
        dialog = dialogs[0]
        print("tracks window: %s %r" % (dialog.getRoleName(), dialog.name))
        if dialog.name != TRACKS_TITLE:
            fail("the Tracks window is named %r, not %r" % (dialog.name, TRACKS_TITLE))
        found = set()

        def walk(accessible):
            for index in range(accessible.childCount):
                child = accessible.getChildAtIndex(index)
                if child is None:
                    continue
                found.add((child.getRoleName(), child.name.strip()))
                if child.getRoleName() not in ("table", "table cell"):
                    walk(child)

        walk(dialog)
        for control in TRACKS_CONTROLS:
            if control not in found:
                fail("the Tracks window has no %s %r" % control)
        self.tracks_close = next(
            (dialog.getChildAtIndex(i) for i in range(dialog.childCount)
             if dialog.getChildAtIndex(i).name == "Close"), None)
        if self.tracks_close is None:
            raise RuntimeError("no Close button in the Tracks window")
        press(self.tracks_close)
        self.step = self.wait_for_tracks_closed
        return False

    def wait_for_tracks_closed(self):
        """waiting for the Tracks window to close"""
        if any(role == "dialog" for _, role in self.windows()):
            self.waiting_for = "the Tracks window to close"
            return False
        self.step = self.close
        return False

    def windows(self):
        """The application's windows with their roles. A window may go while
        they are being counted: one that is gone reads as None, or fails when
        asked its role, and is no window any more."""
        windows = []
        for index in range(self.application.childCount):
            try:
                window = self.application.getChildAtIndex(index)
                windows.append((window, window.getRoleName()))
            except Exception:
                pass
        return windows

    def close(self):
        """closing the program with Cancel and exit"""
        press(self.control("push button", "Cancel and exit"))
        self.step = self.wait_for_end
        return False

    def wait_for_end(self):
        """waiting for the program to end"""
        if self.process.poll() is None:
            return False
        if self.process.returncode != 0:
            fail("the program ended with exit code %d" % self.process.returncode)
        return True

    def stop_program(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process is not None:
            self.log.close()


def main():
    program, config = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    work = tempfile.mkdtemp()
    try:
        os.mkdir(os.path.join(work, "card"))
        shutil.copyfile(config, os.path.join(work, "card", "config.txt"))
        test = Test(program, work)
        try:
            test.run()
        finally:
            test.stop_program()
        with open(os.path.join(work, "card", "config.txt"), "rb") as saved, open(config, "rb") as original:
            if saved.read() != original.read():
                fail("the saves did not write back the settings read")
        if failures:
            with open(os.path.join(work, "program.log")) as log:
                print("--- program.log\n" + log.read())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("PASS: the screen reader hears the window, its controls, the status after a save and the Tracks window")
    return 0


if __name__ == "__main__":
    sys.exit(main())
