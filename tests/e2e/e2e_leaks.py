"""The long run: one start of the main program walks every folder of the demo
library and back, plays and stops, opens and closes Preferences, the book, the
description editor, the cover search, the folder menu and the playlists pane's
lists, drop-down and dialog, again and again. Through each of these it reads the
program's GDI and USER object counts after one first round (first use makes
caches that stay) and then at several points across the rounds, each time once
every window of the program is painted and every window a round opened was
painted before it closed (painting makes caches too): a count that
rises with the rounds fails the phase, so a leaked icon, bitmap, font, brush, DC,
menu or window fails it even when only every few rounds leak one.

The first round of browsing and every folder menu are driven by real input
(clicks and keys); the long loops are messages the driver sends in a loop of its
own, since one driver start per step would take minutes (see AppDriver's
browse-rounds, play-rounds, cycle-top and playlist-rounds)."""
import subprocess
import time

import e2e_library
from time_factor import scaled, scaled_ms

WM_APP = 0x8000
MENU_COMMAND = WM_APP + 3170
TOOLBAR_COMMAND = WM_APP + 3300
LB_GETTOPINDEX, LB_GETITEMHEIGHT = 0x018E, 0x01A1
VK_BACK, VK_ESCAPE = 0x08, 0x1B
FOLDERS = 1001
BOOK = "Book - Melvora Browser"
DESCRIPTION = "Description - Melvora Browser"
# The counts compared; the per-type ones and the window classes say what leaked.
TOTALS = ("gdi", "user", "windows")
DETAILS = ("dcs", "regions", "bitmaps", "palettes", "fonts", "brushes", "pens", "others")
# Readings of the counts across a phase's rounds, besides the one after its first round.
READINGS = 8
# What the program makes once and keeps for good (a cache filled on a later round)
# raises a count in one step of at most this many objects.
ONE_STEP = 3
# The root's folders in the list's order; the first one holds folders of its own.
ROOT_FOLDERS = 4
INNER_FOLDERS = 3


def counts(h):
    # What a round paints belongs to it: a window shown or uncovered paints only once
    # nothing else is queued, which on a busy machine can be after the reading.
    painted = h.driver("wait-painted", scaled_ms(60000), timeout=scaled(120))
    h.check(painted.get("painted") == "1", "leaks: the program's windows are painted before a reading (%r)" % painted)
    values = h.driver("gui-objects", timeout=scaled(120))
    try:
        result = {name: int(values[name]) for name in TOTALS + DETAILS}
    except (KeyError, ValueError):
        return None
    classes = {}
    for item in values.get("window_classes", "").split("|"):
        name, _, count = item.rpartition(":")
        if name:
            classes[name] = int(count)
    result["classes"] = classes
    return result


def grown(before, after):
    """What changed between two readings: the counts, and the windows by class."""
    change = {name: after[name] - before[name] for name in TOTALS + DETAILS if after[name] != before[name]}
    for name in set(before["classes"]) | set(after["classes"]):
        difference = after["classes"].get(name, 0) - before["classes"].get(name, 0)
        if difference:
            change["class " + name] = difference
    return change


def rises(readings, name):
    """The steps by which one count's level rose across the readings. The level at a
    reading is the lowest count from there on: a bump that comes back down later (a
    window on its way out, a worker's progress window) raises no level."""
    values = [reading[name] for reading in readings]
    levels = [min(values[index:]) for index in range(len(values))]
    return [after - before for before, after in zip(levels, levels[1:]) if after > before]


def steady_rise(readings):
    """The counts that rose with the rounds, with their readings: their level rose at
    more than one reading, or by more than one thing made once and kept."""
    risen = {}
    for name in TOTALS:
        steps = rises(readings, name)
        if len(steps) > 1 or sum(steps) > ONE_STEP:
            risen[name] = [reading[name] for reading in readings]
    return risen


# Readings of one count and whether the rule calls them a rise with the rounds.
RULE_CASES = [
    ("flat", [5, 5, 5, 5, 5, 5, 5, 5, 5], False),
    ("one object every third round", [0, 0, 1, 1, 1, 2, 2, 2, 3], True),
    ("one object every round", [0, 1, 2, 3, 4, 5, 6, 7, 8], True),
    ("a bump that comes back", [5, 5, 7, 5, 5, 6, 5, 5, 5], False),
    ("a cache filled once", [5, 5, 5, 6, 6, 6, 6, 6, 6], False),
    ("one step too large for a cache", [5, 5, 5, 5, 9, 9, 9, 9, 9], True),
    ("a rise under bumps that come back", [0, 2, 1, 3, 2, 4, 3, 5, 4], True),
    ("a fall", [9, 8, 8, 7, 7, 7, 6, 6, 6], False),
]


def check_rule(h):
    for what, values, rise in RULE_CASES:
        readings = [{name: value for name in TOTALS} for value in values]
        h.check(bool(steady_rise(readings)) == rise, "leaks: the rule calls %s %s" % (
            what, "a rise" if rise else "no rise"))


def settled_counts(h, ceiling):
    """The counts, read again for a few seconds while a total is above the last reading's:
    what the last round made on its way (a window being destroyed) goes."""
    now = counts(h)
    end = time.time() + scaled(5)
    while now and ceiling and any(now[name] > ceiling[name] for name in TOTALS) and time.time() < end:
        time.sleep(0.5)
        now = counts(h)
    return now


def chunks(rounds, parts):
    """rounds split into at most parts runs of rounds, as even as can be."""
    parts = max(1, min(parts, rounds))
    return [rounds // parts + (1 if index < rounds % parts else 0) for index in range(parts)]


def loop(h, what, *command):
    result = h.driver(*command, timeout=scaled(300))
    h.check(result.get("rc") == 0, "leaks: %s (%r)" % (what, result))


# ------------------------------------------------------------ real input
def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=scaled(30))


def folder_points(h):
    """The screen point in the middle of each item of the folder list as it is now."""
    s = h.state()
    rect = h.rect(s["folders"])
    origin = [int(v) for v in s["client_origin"].split(",")]
    height = int(h.driver("child-send", FOLDERS, LB_GETITEMHEIGHT, 0, 0)["result"])
    top = int(h.driver("child-send", FOLDERS, LB_GETTOPINDEX, 0, 0)["result"])
    return [(origin[0] + rect[1] + 40, origin[1] + rect[2] + (index - top) * height + height // 2)
            for index in range(int(s["folder_count"]))]


def folder_count_is(h, count):
    return h.wait(lambda: h.state().get("folder_count") == str(count), 10)


def click_each_folder(h, what):
    points = folder_points(h)
    for index, point in enumerate(points):
        xdotool("mousemove", *point, "click", 1)
        h.check(h.wait(lambda: h.state().get("folder_sel") == str(index), 10),
                "leaks: a click selects %s folder %d" % (what, index))
    return points


def browse_by_hand(h):
    """One round as a user makes it: a click on each folder, a double click into the
    first one, a click on each of its folders, Backspace back to the root."""
    points = click_each_folder(h, "root")
    xdotool("mousemove", *points[0], "click", "--repeat", 2, "--delay", 80, 1)
    h.check(folder_count_is(h, INNER_FOLDERS), "leaks: a double click opens the first folder")
    click_each_folder(h, "inner")
    h.driver("keys", VK_BACK)
    h.check(folder_count_is(h, ROOT_FOLDERS), "leaks: Backspace goes back to the root")


def click_met(h, point):
    """What a click that opened nothing met: where the system has the pointer, the control
    under it, the capture, the active window, the menu mode and the folder selected."""
    values = dict(h.driver("pointer"), folder_sel=h.state().get("folder_sel"))
    shown = ("pointer", "under", "capture", "active", "menu_mode", "enabled", "folder_sel")
    return "clicked at %d,%d; %s" % (point[0], point[1], ", ".join("%s %s" % (key, values.get(key)) for key in shown))


def folder_menu_by_hand(h, rounds):
    """A right click on a folder opens its menu, Esc closes it."""
    point = folder_points(h)[1]
    for _ in range(rounds):
        # The button goes down as soon as the pointer is there, as a quick hand's does.
        xdotool("mousemove", *point, "click", 3)
        opened = h.driver("popup-menu", scaled_ms(5000)).get("menu") == "1"
        if not h.check(opened, "leaks: the folder menu opens%s" % ("" if opened else " (%s)" % click_met(h, point))):
            return
        h.driver("keys", VK_ESCAPE)
        h.check(h.wait(lambda: h.driver("popup-menu", 0).get("menu") == "0", 5), "leaks: Esc closes the menu")


# ------------------------------------------------------------ phases
# Each takes the harness, the number of rounds and whether it is the first round.
def folders(h, rounds, first):
    if first:
        browse_by_hand(h)
    else:
        loop(h, "folder rounds", "browse-rounds", rounds, 0)


def play_and_stop(h, rounds, first):
    h.driver("select-folder", 1)
    loop(h, "play and stop", "play-rounds", rounds)


def window(caption, msg, command, folder=None):
    def phase(h, rounds, first):
        if folder is not None:
            h.driver("select-folder", folder)
        loop(h, "%s opened and closed" % caption, "cycle-top", rounds, msg, 0, command, caption)
    return phase


def playlists(h, rounds, first):
    loop(h, "playlists pane", "playlist-rounds", rounds)


def folder_menu(h, rounds, first):
    folder_menu_by_hand(h, rounds)


PHASES = [
    ("folders", folders, 30),
    ("play and stop", play_and_stop, 20),
    ("Preferences", window("Preferences", TOOLBAR_COMMAND, 19), 50),
    ("book", window(BOOK, TOOLBAR_COMMAND, 16), 50),
    ("description editor", window(DESCRIPTION, TOOLBAR_COMMAND, 18), 50),
    # "Download Cover: Glass Harbour" of the folder menu.
    ("cover search", window("Web...", MENU_COMMAND, 28, folder=1), 30),
    ("playlists pane", playlists, 50),
    ("folder menu", folder_menu, 8),
]


def cover_search_routes():
    """A result page of eight pictures for "Glass Harbour" and their thumbnails."""
    routes, page = {}, "<html><body>"
    for k in range(8):
        page += ("<a href=/imgres?imgurl=http://full.melvora.test/%d.png&imgrefurl=x&w=300&h=200&sz=9>"
                 "<img src=http://tbn0.melvora.test/images?q=tbn:%d width=75></a>" % (k, k))
        routes["http://tbn0.melvora.test/images?q=tbn:%d" % k] = e2e_library.png(
            40, 30, lambda x, y, k=k: (30 * k, 120, 200 - 20 * k))
    search = "http://images.melvora.test/images?hl=en&safe=off&q=Glass%20Harbour&start=0"
    routes[search] = (page + "</body></html>").encode()
    return routes


def leaks_long_run(h):
    check_rule(h)
    self_test = h.driver("gui-selftest", 5)
    h.check(self_test.get("selftest") == "pass",
            "leaks: the counts see the objects another process makes and frees (%r)" % self_test)
    h.reset(ImageSearchServer="http://images.melvora.test")
    _, previous = e2e_library.serve(h, cover_search_routes())
    try:
        proc = e2e_library.start(h, MELVORA_LIBRARY_ANSWER="yes", http_proxy="http://127.0.0.1:%d" % h.port)
        if not proc:
            return
        first = counts(h)
        if not h.check(first is not None and first["gdi"] > 0 and first["windows"] > 0,
                       "leaks: the program's counts are read (%r)" % first):
            return
        for name, phase, rounds in PHASES:
            started = time.time()
            phase(h, 1, True)
            readings = [counts(h)]
            for part in chunks(rounds, READINGS):
                if readings[-1] is None:
                    break
                phase(h, part, False)
                readings.append(settled_counts(h, readings[-1]))
            if not h.check(None not in readings, "leaks: %s: the counts are read" % name):
                continue
            print("leaks: %s, %d rounds in %.1f s: %s %r" % (
                name, rounds, time.time() - started,
                "; ".join("%s %s" % (total, ",".join(str(reading[total]) for reading in readings))
                          for total in TOTALS), grown(readings[0], readings[-1])), flush=True)
            h.check(not steady_rise(readings), "leaks: %s: the counts do not rise with the %d rounds (%r; %r)" % (
                name, rounds, steady_rise(readings), grown(readings[0], readings[-1])))
        last = counts(h)
        if last:
            print("leaks: from the start to the end (first rounds included): %r" % grown(first, last), flush=True)
        h.check(h.close(proc), "leaks: the program ends after the long run")
    finally:
        h.server.RequestHandlerClass = previous


SCENARIOS = [leaks_long_run]
