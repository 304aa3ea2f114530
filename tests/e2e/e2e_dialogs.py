"""End-to-end scenarios of the system's own dialogs and message boxes, with none of the
programs' test seams: the update program's Make through the real save dialog, Make
Cover through the real open dialog after the program's delete question in a real
message box, the Preferences' text colour through the real colour dialog, the
update question of the start in a real message box, and the notice of a playlist that
cannot be saved. Each dialog is waited for, with a
bound, as a shown "#32770" window of its caption that belongs to the program and to
the window that opened it, and answered as a user does: clicks and typed keys (xdotool)
on the screen places the driver reports. A dialog that does not show within its bound
fails the scenario there; the harness then ends the program, whatever it is doing."""
import os
import shutil
import struct
import subprocess
import zlib

import seams
from e2e_input import box, center, child_point, children, click, folder_names, grab, keys, menu_items, rects, start, \
    type_text
from e2e_library import near, png, png_file, read, serve, win_path
from time_factor import scaled, scaled_ms

WM_CLOSE = 0x0010
MAIN = "Melvora Browser 1.0.3.0"
MAKE = "Make update files"
PREFERENCES = "Preferences"
# The seconds a dialog or message box gets to show, and a window to answer a message.
DIALOG_LIMIT = 20
ANSWER_LIMIT = 5
# Control ids: the common file dialog's file name box, the colour dialog's red, green
# and blue fields; the make window's version, folder and Make; the Preferences' text
# colour and OK.
FILE_NAME = 0x47C
RED, GREEN, BLUE = 706, 707, 708
VERSION, FOLDER, MAKE_BUTTON = 7, 3, 1
TASK_TEXT, OK = 13, 17


# ------------------------------------------------------------ dialogs
def dialog(h, caption, program, owner, what):
    """The driver's values of the shown system dialog of that caption once it shows, checked
    to be the program's and owned by the window of caption owner ("" none); None (a failed
    check) when it does not show within DIALOG_LIMIT."""
    values = h.driver("wait-dialog", caption, scaled_ms(DIALOG_LIMIT * 1000), timeout=scaled(DIALOG_LIMIT + 30))
    if not h.check(values["rc"] == 0,
                   "%s: the system dialog %r shows within %d s" % (what, caption, scaled(DIALOG_LIMIT))):
        return None
    h.check(values.get("program", "").lower() == program.lower() and values.get("owner") == owner,
            "%s: %r is %s's, owned by %r (%s, %r)" % (what, caption, program, owner, values.get("program"),
                                                       values.get("owner")))
    return values


def closed(h, caption, seconds=DIALOG_LIMIT):
    """Whether no system dialog of that caption shows, within seconds."""
    return h.wait(lambda: h.driver("wait-dialog", caption, 0)["rc"] == 1, seconds)


def answers(h, caption):
    return h.driver("answers", caption, scaled_ms(ANSWER_LIMIT * 1000)).get("answers") == "1"


def answer_box(h, values, text, key, what):
    """Answers a message box that asks text with a typed key (its button's letter): a
    click on the question first, so that the keys go to the box."""
    question = [rect for _, shown, rect, shown_text in children(values) if shown and shown_text == text]
    if not h.check(bool(question), "%s: the box asks %r (%r)" % (what, text, [c[3] for c in children(values)])):
        return False
    click(center(question[0]))
    keys(key)
    return True


def type_into(h, values, id, text, what, clear=0):
    """Types text into the field id of a window (the driver's values of it): a click into
    it, then End and clear Backspaces to empty it."""
    point = child_point(values, id)
    if not h.check(point is not None, "%s: the field %d is found" % (what, id)):
        return False
    click(point)
    if clear:
        keys("End", *["BackSpace"] * clear)
    type_text(text)
    return True


# ------------------------------------------------------------ packages
def unpack(data):
    """{name: bytes} of an update package (a compressed pack); None when it does not read
    back whole."""
    try:
        if data[:4] != b"SRES" or struct.unpack("<I", data[4:8])[0] != 1:
            return None
        entries, position = {}, 8
        while True:
            stored = struct.unpack("<I", data[position:position + 4])[0]
            if stored == 0xFFFFFFFF:
                return entries if position + 4 == len(data) else None
            end = data.index(b"\0", position + 4)
            name, body = data[position + 4:end].decode("cp1252"), data[end + 1:end + 1 + stored]
            position = end + 1 + stored
            count, offset, content = struct.unpack("<I", body[:4])[0], 4, b""
            for _ in range(count):
                length, packed = struct.unpack("<II", body[offset:offset + 8])
                chunk = zlib.decompress(body[offset + 8:offset + 8 + packed])
                if len(chunk) != length:
                    return None
                content += chunk
                offset += 8 + packed
            if offset != stored:
                return None
            entries[name] = content
    except (struct.error, ValueError, zlib.error, UnicodeDecodeError):
        return None


# ------------------------------------------------------------ scenarios
def dialogs_make(h):
    """The update program's make window: the version and the folder typed, Make clicked,
    the file name typed into the real save dialog; the package and its descriptor are
    written there and the window answers again. A second Make's save dialog is cancelled
    with Escape and writes nothing."""
    if not h.check(bool(h.update_program), "make: the harness is given the update program (--update-program)"):
        return
    folder = os.path.join(h.work, "make")
    shutil.rmtree(folder, ignore_errors=True)
    source, out = os.path.join(folder, "source"), os.path.join(folder, "out")
    files = {"melvora.exe": b"MZ" + bytes(range(256)) * 40, "readme.txt": b"Release notes\r\n",
             "Skins\\Dark\\skin.ini": b"[skin]\r\nname=Dark\r\n" * 300}
    for name, data in files.items():
        path = os.path.join(source, *name.split("\\"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as target:
            target.write(data)
    os.makedirs(out)
    program = os.path.join(folder, "Update.exe")
    shutil.copy(h.update_program, program)
    with open(os.path.join(h.work, "melvora-stderr.log"), "ab") as errors:
        proc = subprocess.Popen([h.wine, program], env=h.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=errors)
    h.procs.append(proc)
    if not h.check(h.wait_dialog(MAKE), "make: the make window shows"):
        return
    window = h.driver("children-top", MAKE)
    if not (type_into(h, window, VERSION, "2.4.6.8", "make", clear=12) and
            type_into(h, window, FOLDER, win_path(source), "make")):
        return
    make = child_point(window, MAKE_BUTTON)
    click(make)
    saving = dialog(h, "Save As", "Update.exe", MAKE, "make")
    if not saving:
        return
    descriptor = os.path.join(out, "release.upd")
    if not type_into(h, saving, FILE_NAME, win_path(descriptor), "make: the save dialog"):
        return
    keys("Return")
    h.check(closed(h, "Save As"), "make: Enter closes the save dialog")
    package = os.path.join(out, "release.bin")
    written = h.wait(lambda: read(descriptor) and read(package), DIALOG_LIMIT)
    if h.check(bool(written), "make: the package and its descriptor are written (%r)" % sorted(os.listdir(out))):
        data = read(package)
        h.check(unpack(data) == files, "make: the package holds the folder's files (%r)" %
                sorted((unpack(data) or {}).keys()))
        h.check(read(descriptor) == b"2.4.6.8\r\n%d\r\n" % (zlib.crc32(data) & 0xFFFFFFFF),
                "make: the descriptor names the version and the package's CRC-32 (%r)" % read(descriptor))
    h.check(answers(h, MAKE), "make: the make window answers after the save dialog")

    # Escape in a second save dialog: nothing is written.
    before = {name: read(os.path.join(out, name)) for name in os.listdir(out)}
    click(make)
    if dialog(h, "Save As", "Update.exe", MAKE, "make again"):
        keys("Escape")
        h.check(closed(h, "Save As"), "make: Escape closes the save dialog")
        h.check({name: read(os.path.join(out, name)) for name in os.listdir(out)} == before,
                "make: a cancelled save dialog writes nothing (%r)" % sorted(os.listdir(out)))
        h.check(answers(h, MAKE), "make: the make window answers after the cancelled save dialog")
    h.driver("post-top", MAKE, WM_CLOSE, 0, 0)
    try:
        code = proc.wait(timeout=scaled(30))
    except subprocess.TimeoutExpired:
        code = None
    h.check(code == 0, "make: the update program ends when its window is closed (%s)" % code)


def cover_question(h, index, key):
    """Make Cover from the folder menu of Aurora Lane's folder item index (a right click on
    it, a click on the item), and its delete question answered with a typed key; False when
    the menu or the question does not show."""
    what = "cover: %s" % key.upper()
    click(center(box(rects(h), "folder_%d" % index)), button=3)
    if not h.check(h.driver("popup-menu", scaled_ms(5000)).get("menu") == "1",
                   "%s: a right click opens the folder menu" % what):
        return False
    # Add to current playlist, Add to, -, Explore Folder, -, Make Cover, two Download Cover, -, Properties.
    items = menu_items(h, "iisisiiisi")
    if not h.check(len(items) == 7, "%s: the folder menu's items are found (%d)" % (what, len(items))):
        keys("Escape")
        return False
    click(items[3])
    # On a busy machine Wine can lose the click's release, which leaves the menu open with
    # Make Cover highlighted under the pointer: Enter then chooses it, as it would for a user.
    if not h.wait(lambda: h.driver("popup-menu", 0).get("menu") == "0", 5):
        print("%s: the menu stayed open after the click on Make Cover; Enter chooses it" % what, flush=True)
        keys("Return")
    values = dialog(h, "Confirmation", "melvora.exe", MAIN, what)
    if not values or not answer_box(h, values, "Do you wish to delete the existing file?", key, what):
        return False
    return h.check(closed(h, "Confirmation"), "%s answers the question" % what)


def dialogs_make_cover(h):
    """Make Cover on a folder that has a cover: the real delete question is answered No
    with a typed N (the cover stays, no open dialog), then Yes with a typed Y; the path of
    a picture is typed into the real open dialog and its middle square becomes the cover."""
    picture = os.path.join(h.work, "pick.png")
    with open(picture, "wb") as out:
        out.write(png(300, 200, lambda x, y: (200, 30, 30) if x < 50 or x >= 250 else (30, 180, 60)))
    proc = start(h)
    if not proc:
        return
    names = folder_names(h, h.library)
    aurora = os.path.join(h.library, "Aurora Lane")
    click(center(box(rects(h), "folder_%d" % names.index("Aurora Lane"))), count=2)
    if not h.check(h.wait(lambda: h.state().get("folder_count") == "3", 10),
                   "cover: a double click enters Aurora Lane"):
        return
    index = folder_names(h, aurora).index("First Light")
    cover = png_file(aurora, "first light.png")
    h.check(cover is not None, "cover: First Light has a cover to replace")
    if not cover_question(h, index, "n"):
        return
    h.check(h.driver("wait-dialog", "Open", scaled_ms(2000))["rc"] == 1, "cover: after No no open dialog shows")
    h.check(png_file(aurora, "first light.png") == cover, "cover: after No the cover is kept")
    h.check(answers(h, MAIN), "cover: the main window answers after No")

    if not cover_question(h, index, "y"):
        return
    opening = dialog(h, "Open", "melvora.exe", MAIN, "cover")
    if not opening or not type_into(h, opening, FILE_NAME, win_path(picture), "cover: the open dialog"):
        return
    keys("Return")
    h.check(closed(h, "Open"), "cover: Enter closes the open dialog")
    made = h.wait(lambda: (lambda p: p if p and p != cover else None)(png_file(aurora, "first light.png")), 15)
    if h.check(made is not None, "cover: Make Cover writes the cover"):
        width, height, rows = made
        h.check((width, height) == (150, 150) and near(rows[1][1], (30, 180, 60)) and
                near(rows[148][148], (30, 180, 60)), "cover: the picture's middle square (%dx%d %r)" %
                (width, height, rows[1][1]))
    h.check(answers(h, MAIN), "cover: the main window answers after the open dialog")
    h.check(h.close(proc), "cover: the program ends after Make Cover")


def shown_colour(h):
    """The colour the Preferences' text colour control shows, in its middle."""
    point = child_point(h.driver("children-top", PREFERENCES), TASK_TEXT)
    if point is None:
        return None
    pixels = grab([point[0] - 1, point[1] - 1, point[0] + 2, point[1] + 2])
    return pixels[1][1] if pixels else None


def dialogs_colour(h):
    """The Preferences' text colour: a click opens the real colour dialog; Escape keeps the
    colour; red, green and blue typed into its fields and Enter take a new one, which the
    control shows and OK stores."""
    old, new = (0x60, 0x40, 0x20), (30, 144, 255)
    proc = start(h, TaskbarColor=old[0] | old[1] << 8 | old[2] << 16)
    if not proc:
        return
    click(center(box(rects(h), "tb_19")))
    if not h.check(h.wait_dialog(PREFERENCES), "colour: the toolbar's Preferences opens"):
        return
    h.check(h.wait(lambda: near(shown_colour(h) or (-99,) * 3, old, 8), 10),
            "colour: the stored colour shows (%r)" % (shown_colour(h),))
    swatch = child_point(h.driver("children-top", PREFERENCES), TASK_TEXT)
    if not h.check(swatch is not None, "colour: the text colour control is found"):
        return
    click(swatch)
    if not dialog(h, "Color", "melvora.exe", PREFERENCES, "colour: Escape"):
        return
    keys("Escape")
    h.check(closed(h, "Color"), "colour: Escape closes the colour dialog")
    # The control shows again once the dialog's place is painted over.
    h.check(h.wait(lambda: near(shown_colour(h) or (-99,) * 3, old, 8), 10),
            "colour: Escape keeps the colour (%r)" % (shown_colour(h),))
    click(swatch)
    picking = dialog(h, "Color", "melvora.exe", PREFERENCES, "colour")
    if not picking:
        return
    for id, value in zip((RED, GREEN, BLUE), new):
        if not type_into(h, picking, id, str(value), "colour: the colour dialog", clear=4):
            return
    keys("Return")
    h.check(closed(h, "Color"), "colour: Enter closes the colour dialog")
    h.check(h.wait(lambda: near(shown_colour(h) or (-99,) * 3, new, 8), 10),
            "colour: the chosen colour shows (%r)" % (shown_colour(h),))
    ok = child_point(h.driver("children-top", PREFERENCES), OK)
    if h.check(ok is not None, "colour: the Preferences' OK is found"):
        click(ok)
        wanted = new[0] | new[1] << 8 | new[2] << 16
        h.check(h.wait(lambda: h.reg_value("TaskbarColor") == wanted, 15),
                "colour: OK stores the chosen colour (%r, wanted %d)" % (h.reg_value("TaskbarColor"), wanted))
    h.check(h.close(proc), "colour: the program ends after the preferences")


def dialogs_update_question(h):
    """The start's update question in a real message box: N typed declines (the program
    goes on, no update program starts), Y typed accepts (the update program starts and
    the program ends)."""
    updater = os.path.join(h.bin, "Update.exe")
    shutil.copy(h.updater, updater)
    log = os.path.join(h.bin, "update-args.txt")
    package = "http://127.0.0.1:%d/melvora.bin" % h.port
    newer = ("OK\r\n1.0.4.0\r\n3735928559\r\n%s\r\n" % package).encode()
    question = "Would you like to download and install the latest updates?"
    try:
        for key, accepted in (("n", False), ("y", True)):
            what = "update question %s" % key.upper()
            h.reset()
            requests, previous = serve(h, {"/check.php?id=melvora": newer})
            try:
                if os.path.exists(log):
                    os.remove(log)
                proc = h.start()
                values = dialog(h, "Check for Updates", "melvora.exe", "", what)
                if not values or not answer_box(h, values, question, key, what):
                    return
                h.check(closed(h, "Check for Updates"), "%s: the key answers the question" % what)
            finally:
                h.server.RequestHandlerClass = previous
            if accepted:
                try:
                    code = proc.wait(timeout=scaled(30))
                except subprocess.TimeoutExpired:
                    code = None
                h.check(code == 0, "%s: the program ends by itself (%s)" % (what, code))
                logged = h.wait(lambda: read(log), 10)
                h.check(bool(logged) and package.encode() in logged,
                        "%s: the update program starts for the package (%r)" % (what, logged))
            else:
                h.check(h.wait_window(), "%s: the main window appears" % what)
                h.check(h.wait(lambda: h.state().get("visible") == "1", 15), "%s: the main window shows" % what)
                h.check(read(log) is None, "%s: no update program started" % what)
                h.check(h.close(proc), "%s: the program ends" % what)
    finally:
        os.remove(updater)


def dialogs_seams(h):
    """Every variable the programs read for a test is one the harness clears. The CTest
    entry sets each of them outside, to answers that would pass the dialogs by and to
    files the programs would write: the scenarios above show that no answer came through,
    and the files named are never written."""
    read = seams.read_by_programs(h.source)
    h.check(bool(read) and set(read) <= set(seams.SEAMS),
            "seams: the harness clears every variable the programs read (not cleared: %s)"
            % [name for name in read if name not in seams.SEAMS])
    outside = [name for name in seams.SEAMS if name in os.environ]
    print("seams set outside this run: %s" % (", ".join(outside) or "none"), flush=True)
    for name in seams.FILE_SEAMS:
        path = os.environ.get(name, "")
        if path[1:2] == ":":
            path = path[2:].replace("\\", "/")
        if path:
            h.check(not os.path.exists(path), "seams: the file %s names outside is not written (%s)" % (name, path))


def dialogs_playlist_save(h):
    """A read-only playlist: Delete typed on a track tells in a real message box of the main
    window that the playlist was not saved; a click on its OK closes it, the file keeps its
    bytes and the pane shows the file's tracks again."""
    favourites = os.path.join(h.library, "Playlists", "Favourites.lst")
    before = b"A\\1.mp3\r\nB\\2.mp3\r\nC\\3.mp3\r\n"
    with open(favourites, "wb") as out:
        out.write(before)
    # What Windows' read-only attribute is under Wine.
    os.chmod(favourites, 0o444)
    try:
        proc = start(h)
        if not proc:
            return
        click(center(box(rects(h), "pl_names")))
        v = h.wait(lambda: (lambda v: v if "drop_1" in v else None)(rects(h)), 5)
        if not h.check(bool(v), "playlist save: a click opens the drop-down"):
            return
        click(center(box(v, "drop_1")))
        if not h.check(h.wait(lambda: (lambda s: s.get("selected") == "1" and s.get("track_count") == "3")(
                h.driver("playlist")), 5), "playlist save: a click on Favourites loads its three tracks"):
            return
        click(center(box(rects(h), "track_1")))
        h.wait(lambda: h.driver("playlist").get("track_sel") == "1", 5)
        keys("Delete")
        values = dialog(h, "Melvora Browser", "melvora.exe", MAIN, "playlist save")
        if not values:
            return
        # The driver prints each text up to its first line end: the path is on the next line.
        texts = [text for _, shown, _, text in children(values) if shown]
        h.check("Cannot save the playlist" in texts, "playlist save: the box says so (%r)" % texts)
        ok = child_point(values, 1)
        if h.check(ok is not None, "playlist save: the box's OK is found"):
            click(ok)
            h.check(closed(h, "Melvora Browser"), "playlist save: a click on OK closes the box")
        h.check(read(favourites) == before, "playlist save: the file keeps its bytes (%r)" % read(favourites))
        s = h.driver("playlist")
        h.check(s.get("track_count") == "3" and s.get("count") == "3 files",
                "playlist save: the pane shows the file's tracks again (%r)" % s)
    finally:
        os.chmod(favourites, 0o644)


SCENARIOS = [dialogs_make, dialogs_make_cover, dialogs_colour, dialogs_update_question, dialogs_seams,
             dialogs_playlist_save]
