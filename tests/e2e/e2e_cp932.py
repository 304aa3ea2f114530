"""End-to-end scenarios in code page 932 (Japanese): the real program on a library whose
names hold characters whose second byte is '\\' (0x5C: 表 95 5C, ソ 83 5C, 十 8F 5C), '|'
(0x7C: ポ 83 7C) or '{' (0x7B: 本 96 7B), driven by real input, and checked where a user
sees it: the playlists pane's names and what opening one plays, a folder's own cover, the
now-playing pane's artist and album and the parent name view, and the site link of a
folder ".ini" that starts with a UTF-8 byte order mark. Each check has its counterpart of
ordinary names in the same run. The group runs only where the programs run in code page
932 (app_e2e.py --code-page 932, under tests/cp932-run.sh); its work folder keeps a
screenshot of the main window on this library."""
import os
import shutil

from e2e_browse import near, pixel, png, start_on
from e2e_input import box, center, click, keys, link_point, pane, rects, title, tone

CODE_PAGE = 932
DAIHYO, SO, JU, HON = "代表", "ソ", "十", "本"
POPS, HYO, SOFT, PLAIN_LIST = "ポップス", "表", "ソフト", "Evening"
# The covers' colours, far from the default cover (the logo, green on pale green).
COLOURS = {"Plain": (0xF9, 0xA8, 0x25), DAIHYO: (0xAD, 0x14, 0x57), SO: (0x28, 0x35, 0x93)}
PLAIN_SONG = "Plain\\Disc\\01 Song.mp3"
SO_SONGS = [DAIHYO + "\\" + SO + "\\01 能.mp3", DAIHYO + "\\" + SO + "\\02 十.mp3"]
JU_SONG = DAIHYO + "\\" + SO + "\\" + JU + "\\01 表.mp3"
HON_SONG = HON + "\\01 本.wav"
# Each playlist holds another number of tracks, so the count tells which one is loaded.
PLAYLISTS = {POPS: [SO_SONGS[0], JU_SONG], HYO: [SO_SONGS[1]], SOFT: [PLAIN_SONG, SO_SONGS[0], HON_SONG],
             PLAIN_LIST: [SO_SONGS[1], PLAIN_SONG, JU_SONG, HON_SONG]}
SITE_INI = b"site=http://plain.example/\r\n"
BOM_INI = b"\xef\xbb\xbfsite=http://bom.example/\r\n"
SCREENSHOT = "cp932-main-window.png"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def make_library(h):
    """A fresh copy of the group's library for a scenario: the library is written once per run
    (the songs take sox a moment), names as Unicode, which the host keeps as UTF-8 and Wine
    shows in code page 932; the side files' text in code page 932."""
    source = os.path.join(h.work, "library-cp932-source")
    if not os.path.isdir(source):
        staging = source + ".part"
        shutil.rmtree(staging, ignore_errors=True)
        # Every song a scenario plays lasts three minutes (Wine's null sound device plays
        # about three times as fast), so that it stays in the now-playing pane for every
        # read, however busy the machine; it is stopped once read. The song that is only
        # listed is the demo library's short one.
        long_song = os.path.join(h.work, "long-song.mp3")
        tone(long_song, 180, 440)
        for path in [PLAIN_SONG, JU_SONG] + SO_SONGS:
            target = os.path.join(staging, *path.split("\\"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(long_song, target)
        target = os.path.join(staging, *HON_SONG.split("\\"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(os.path.join(h.library, "Aurora Lane", "First Light", "01 Dawn.wav"), target)
        png(os.path.join(staging, "Plain.png"), COLOURS["Plain"])
        png(os.path.join(staging, DAIHYO + ".png"), COLOURS[DAIHYO])
        png(os.path.join(staging, DAIHYO, SO + ".png"), COLOURS[SO])
        write(os.path.join(staging, "Plain.ini"), SITE_INI)
        write(os.path.join(staging, HON + ".ini"), BOM_INI)
        for name, entries in PLAYLISTS.items():
            write(os.path.join(staging, "Playlists", name + ".lst"),
                  "".join(entry + "\r\n" for entry in entries).encode("cp932"))
        os.rename(staging, source)
    library = os.path.join(h.work, "library-cp932")
    shutil.rmtree(library, ignore_errors=True)
    shutil.copytree(source, library)
    return library


def folder_title(state):
    """The name the title view shows for the selected folder (its text up to the site)."""
    return (state or {}).get("title_text", "").split("|", 1)[0]


def select_named(h, name):
    """Clicks the folder list's items one after the other until the title view names the
    folder (the list's order is the program's own sorting); the state then, or None. The
    title view follows a new selection a moment later: a title is taken once it is no
    longer the one shown before the click."""
    first = h.state()
    count = int(first.get("folder_count", "0"))
    shown = folder_title(first) if first.get("folder_sel") not in (None, "-1") else None
    for index in range(count):
        click(center(box(rects(h), "folder_%d" % index)))
        s = h.wait(lambda: (lambda s: s if s.get("folder_sel") == str(index) and s.get("title_text") and
                            (folder_title(s) != shown or first.get("folder_sel") == str(index)) else None)(
            h.state()), 10)
        if s and folder_title(s) == name:
            return s
        shown = folder_title(s) if s else None
    return None


def enter_named(h, name, count):
    """Selects the folder by a click and enters it by Enter typed: the folder list then holds
    its count folders, none selected; the state then, or None."""
    if not select_named(h, name):
        return None
    keys("Return")
    return h.wait(lambda: (lambda s: s if s.get("folder_count") == str(count) and s.get("folder_sel") == "-1" else
                           None)(h.state()), 10)


def play_labels(h):
    """The now-playing pane's artist, album and title."""
    labels = pane(h)
    return labels.get(1002), labels.get(1003), labels.get(1004)


def playing_labels(h):
    """The now-playing pane's artist, album and title once a title shows (what it shows when
    none does)."""
    return h.wait(lambda: (lambda labels: labels if labels[2] else None)(play_labels(h)), 15) or play_labels(h)


def stop(h):
    click(center(box(rects(h), "tb_11")))
    return h.check(h.wait(lambda: title(h) == "", 10), "the toolbar's Stop stops (%s)" % title(h))


def playlist_names(h):
    """The playlists pane's drop-down: (its names, the driver's values of the pane)."""
    s = h.wait(lambda: (lambda v: v if v.get("names") else None)(h.driver("playlist")), 10) or {}
    return s.get("names", "").split("|"), s


def choose_playlist(h, name):
    """Opens the playlists' drop-down by a click and clicks the playlist's item: true once the
    pane has loaded that playlist's tracks."""
    names = playlist_names(h)[0]
    if not h.check(name in names, "%s is in the drop-down (%r)" % (name, names)):
        return False
    index = names.index(name)
    click(center(box(rects(h), "pl_names")))
    v = h.wait(lambda: (lambda v: v if "drop_%d" % index in v else None)(rects(h)), 5)
    if not h.check(bool(v), "a click opens the playlists' drop-down"):
        keys("Escape")
        return False
    click(center(box(v, "drop_%d" % index)))
    wanted = str(len(PLAYLISTS[name]))
    return h.check(h.wait(lambda: (lambda s: s.get("selected") == str(index) and s.get("track_count") == wanted)(
        h.driver("playlist")), 10), "a click on %s loads its %s tracks (%r)" % (name, wanted, h.driver("playlist")))


# ------------------------------------------------------------ scenarios
def cp932_playlists(h):
    """ポップス, 表 and ソフト are listed whole beside an ASCII name; a click on each loads
    its tracks; the play button plays ポップス's entries below 代表\\ソ one after the other;
    the selected playlist is remembered by its name and loaded at the next start."""
    library = make_library(h)
    proc = start_on(h, library)
    if not proc:
        return h.stop_all()
    names = playlist_names(h)[0]
    h.check(sorted(names) == sorted(PLAYLISTS), "the playlists pane lists every playlist by its whole name (%r)" % names)
    for name in (SOFT, HYO):
        choose_playlist(h, name)
    if choose_playlist(h, POPS):
        v = rects(h)
        click(center(box(v, "pl_1002")))
        h.check(h.wait(lambda: title(h) == "01 能", 15),
                "the play button plays %s's first entry, 代表\\ソ\\01 能 (%s)" % (POPS, title(h)))
        h.wait(lambda: h.state().get("button_9", "").startswith("1,"), 10)
        click(center(box(v, "tb_9")))
        h.check(h.wait(lambda: title(h) == "01 表", 15),
                "the toolbar's Next plays its second, 代表\\ソ\\十\\01 表 (%s)" % title(h))
        stop(h)
    h.check(h.close(proc), "ends after the playlists")
    h.check(h.reg_value("Playlist") == POPS,
            "the selected playlist is remembered by its whole name (%r)" % h.reg_value("Playlist"))
    # The next start loads it again.
    proc = h.start()
    if not h.check(h.wait_window(), "the main window appears again"):
        return h.stop_all()
    names, s = playlist_names(h)
    selected = int(s.get("selected", "-1"))
    h.check(0 <= selected < len(names) and names[selected] == POPS and s.get("track_count") == "2",
            "the remembered playlist %s is loaded at the start (%r)" % (POPS, s))
    h.check(h.close(proc), "ends after the second start")


def cp932_covers(h):
    """The folder 代表 with 代表.png beside it shows that cover, as Plain shows Plain.png;
    inside it, ソ shows ソ.png and the parent name view names 代表."""
    library = make_library(h)
    proc = start_on(h, library)
    if not proc:
        return h.stop_all()
    # The header counts the selected folder's songs (MP3s) once the library's statistics are in.
    for name, songs in (("Plain", "<b>1</b> song"), (DAIHYO, "<b>3</b> songs")):
        s = select_named(h, name)
        if not h.check(bool(s), "the folder list holds %s" % name):
            return h.stop_all()
        colour = pixel(h, s, "cover", 75, 75)
        h.check(near(colour, COLOURS[name]), "%s shows its own cover, not the default one (%r)" % (name, colour))
        header = songs + ", <b>0</b> video & <b>0</b> radio"
        h.check(h.wait(lambda: h.state().get("header_text") == header, 10),
                "the header counts %s's songs (%s)" % (name, h.state().get("header_text")))
    h.check(bool(enter_named(h, DAIHYO, 1)), "Enter typed enters %s" % DAIHYO)
    s = select_named(h, SO)
    colour = pixel(h, s, "cover", 75, 75) if s else None
    h.check(bool(s) and near(colour, COLOURS[SO]), "%s shows its own cover (%r)" % (SO, colour))
    # Below the root the parent name view names the folder the list shows.
    h.check(bool(s) and s.get("parent_name_text") == DAIHYO,
            "inside %s the parent name view names it (%r)" % (DAIHYO, (s or h.state()).get("parent_name_text")))
    h.check(h.close(proc), "ends after the covers")


def cp932_album_names(h):
    """The now-playing pane shows a song's artist and album (its folder's parent and its
    folder): Plain and Disc for Plain\\Disc\\01 Song, 代表 and ソ for the songs of 代表\\ソ,
    played from the ASCII playlist and by Play All Folders on 代表; inside 代表 and inside
    ソ the parent name view names them. The group's screenshot is taken while the song of
    ソ plays, with ソ selected inside 代表 and ポップス in the playlists pane."""
    library = make_library(h)
    proc = start_on(h, library)
    if not proc:
        return h.stop_all()
    if h.check(bool(select_named(h, "Plain")), "the folder list holds Plain"):
        click(center(box(rects(h), "tb_4")))
        labels = playing_labels(h)
        h.check(labels == ("Plain", "Disc", "01 Song"),
                "Play All Folders on Plain: the pane shows Plain, Disc and 01 Song (%r)" % (labels,))
        stop(h)
    if choose_playlist(h, PLAIN_LIST):
        click(center(box(rects(h), "pl_1002")))
        labels = playing_labels(h)
        h.check(labels == (DAIHYO, SO, "02 十"),
                "%s's play button: the pane shows %s, %s and 02 十 (%r)" % (PLAIN_LIST, DAIHYO, SO, labels))
        stop(h)
    # The songs of a folder at any depth, sorted: the first lies in ソ.
    if h.check(bool(select_named(h, DAIHYO)), "the folder list holds %s" % DAIHYO):
        click(center(box(rects(h), "tb_4")))
        labels = playing_labels(h)
        h.check(labels == (DAIHYO, SO, "01 能"),
                "Play All Folders on %s: the pane shows %s, %s and 01 能 (%r)" % (DAIHYO, DAIHYO, SO, labels))
    if not h.check(bool(enter_named(h, DAIHYO, 1)), "Enter typed enters %s" % DAIHYO):
        return h.stop_all()
    s = select_named(h, SO)
    h.check(bool(s) and s.get("parent_name_text") == DAIHYO,
            "inside %s the parent name view names it (%r)" % (DAIHYO, (s or h.state()).get("parent_name_text")))
    choose_playlist(h, POPS)
    shot = os.path.join(h.work, SCREENSHOT)
    if os.path.exists(shot):
        os.remove(shot)
    h.take_screenshot(h.state(), shot)
    h.check(os.path.exists(shot) and os.path.getsize(shot) > 0, "the screenshot is saved: %s" % shot)
    # ソ holds the folder 十 besides its songs, so Enter goes into it.
    h.check(bool(enter_named(h, SO, 1)), "Enter typed enters %s" % SO)
    s = select_named(h, JU)
    h.check(bool(s) and s.get("parent_name_text") == SO,
            "inside %s the parent name view names it (%r)" % (SO, (s or h.state()).get("parent_name_text")))
    h.check(title(h) == "01 能", "the song plays on while browsing (%s)" % title(h))
    stop(h)
    h.check(h.close(proc), "ends after the album names")


def cp932_site_bom(h):
    """本.ini starts with a UTF-8 byte order mark: its first line, site=..., shows as the title
    view's link, as Plain.ini's does without the mark; neither file is rewritten."""
    library = make_library(h)
    proc = start_on(h, library)
    if not proc:
        return h.stop_all()
    for name, site, ini in (("Plain", "plain.example/", SITE_INI), (HON, "bom.example/", BOM_INI)):
        s = select_named(h, name)
        wanted = "%s||<link>%s</link>" % (name, site)
        h.check(bool(s) and s.get("title_text") == wanted,
                "%s: the title view shows the site as a link (%r)" % (name, (s or {}).get("title_text")))
        h.check(link_point(rects(h)) is not None, "%s: the link is drawn in the link colour" % name)
        with open(os.path.join(library, name + ".ini"), "rb") as handle:
            h.check(handle.read() == ini, "%s.ini is left as it was" % name)
    h.check(h.close(proc), "ends after the sites")


SCENARIOS = [cp932_playlists, cp932_covers, cp932_album_names, cp932_site_bom]
