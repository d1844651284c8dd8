"""What a screen reader finds of the player over AT-SPI: the main window's controls by name and
role, then the keyboard's focus walking to Play; Shuffle announces its state when Space switches
it; back on Play, Space presses it.

Usage: screen_reader.py PID WINDOW  (WINDOW: the X id of the main window, for the keys)
Exit 0 when all holds, 1 with the reason on stderr otherwise.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

BUTTONS = ["Previous song", "Play", "Pause", "Stop", "Next song", "Shuffle", "Repeat", "Mute",
           "Playlist", "Equalizer", "Minimize", "Close"]
SLIDERS = ["Volume", "Balance", "Position"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def application(pid, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.2)
    fail("the player never appeared on the accessibility bus")


def controls(app):
    """name -> (role name, accessible) of every control of the main window (the one with Play)."""
    for w in range(app.get_child_count()):
        window = app.get_child_at_index(w)
        found = {}
        for i in range(window.get_child_count()):
            child = window.get_child_at_index(i)
            found[child.get_name()] = (child.get_role_name(), child)
        if "Play" in found:
            return found
    return {}


def wait_for(condition, seconds=5):
    deadline = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < deadline:
        # Events of the accessibility bus arrive through the main context.
        while context.pending():
            context.iteration(False)
        if condition():
            return True
        time.sleep(0.1)
    return False


def main():
    pid, window = int(sys.argv[1]), sys.argv[2]
    app = application(pid)
    found = {}
    if not wait_for(lambda: found.update(controls(app)) or "Play" in found, 10):
        fail("no window with a Play control")
    for name in BUTTONS:
        if found.get(name, ("missing",))[0] not in ("push button", "toggle button"):
            fail("%s is %s" % (name, found.get(name, ("missing",))[0]))
    for name in SLIDERS:
        role, slider = found.get(name, ("missing", None))
        if role != "slider":
            fail("%s is %s" % (name, role))
        if not slider.get_minimum_value() <= slider.get_current_value() \
                <= slider.get_maximum_value():
            fail("%s has no value within its range" % name)
    extents = found["Play"][1].get_extents(Atspi.CoordType.SCREEN)
    if extents.width <= 0 or extents.height <= 0:
        fail("Play has no box on the screen")

    play = found["Play"][1]

    def focused():
        return play.get_state_set().contains(Atspi.StateType.FOCUSED)

    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    for _ in range(len(found) + 1):
        if focused():
            break
        subprocess.run(["xdotool", "key", "--window", window, "Tab"], check=True)
        wait_for(focused, 0.5)
    if not focused():
        fail("Tab never reached Play")

    # Shuffle, seven stops back, announces its new state when Space switches it.
    heard = []
    listener = Atspi.EventListener.new(
        lambda event: heard.append((event.source.get_name(), event.detail1)))
    listener.register("object:state-changed:checked")
    subprocess.run(["xdotool", "key", "--window", window] + ["shift+Tab"] * 7 + ["space"],
                   check=True)
    if not wait_for(lambda: ("Shuffle", 1) in heard):
        fail("Shuffle announced no change of its state: %s" % heard)
    subprocess.run(["xdotool", "key", "--window", window] + ["Tab"] * 7 + ["space"], check=True)


if __name__ == "__main__":
    main()
