"""Scenarios of the designer end-to-end test: placing, selecting, moving and
resizing, Tab order and painting. Each takes the harness, starts its own host
on the start description and checks the saved description after every action."""
import time

import designer_e2e as e2e
from designer_e2e import (button, center, click, drag, edit, key, label, press_and_move, release, screenshot,
                          start_sections)

BUTTON, EDIT, LABEL = 2, 6, 11


def place_controls(h):
    """The insert tool places a control with the type's defaults, a unique NAME and a
    free ID at the pointer rounded down to the grid, then returns to the selection tool."""
    sections = start_sections()
    # A generated name already taken is skipped.
    sections[3].values["NAME"] = "LABEL1"
    host = h.start(sections)
    if not host.ready:
        return
    placements = [(BUTTON, 63, 152, button(3, "BUTTON1", 60, 150)),
                  (BUTTON, 201, 207, button(4, "BUTTON2", 200, 205)),
                  (EDIT, 33, 248, edit(6, "EDIT1", 30, 245)),
                  (LABEL, 254, 99, label(7, "LABEL2", 250, 95))]
    for tool, x, y, expected in placements:
        click(*host.button(0, tool))
        h.check(e2e.wait(lambda: host.state().get("tool") == str(tool)), "the panel picks tool %d" % tool)
        click(*host.screen(x, y))
        sections.append(expected)
        h.expect(host, sections, "%s placed at %s with its defaults" % (expected.name, expected.values["POSITION"]))
        # The host writes its state just after the description: wait for it too.
        h.check(e2e.wait(lambda: host.state().get("tool") == "-1"),
                "the selection tool is back after placing %s" % expected.name)
        h.check(host.selection() == ["Form"], "the placed %s is not selected" % expected.name)
    # The selection tool on the placed control selects it: it is a control like the others.
    click(*host.screen(*center(sections[-1])))
    h.expect_selection(host, ["LABEL2"], "the placed label selects with a click")
    # The placed edit shows its white client area, the placed button its dark bottom edge.
    ex, ey = host.screen(*center(sections[6]))
    bx, by, bw, bh = sections[4].rect()
    corner_at = host.screen(bx + bw - 1, by + bh - 1)
    shot = e2e.screenshot_when(lambda shot: min(shot.pixel(ex, ey)) >= 230 and max(shot.pixel(*corner_at)) < 160)
    h.check(min(shot.pixel(ex, ey)) >= 230, "the placed edit is painted (%s)" % (shot.pixel(ex, ey),))
    corner = shot.pixel(*corner_at)
    h.check(max(corner) < 160, "the placed button's frame is painted (%s)" % (corner,))


def select_controls(h):
    """Clicks, Ctrl-clicks and the rubber band choose the selection; the primary comes first."""
    sections = start_sections()
    host = h.start(sections)
    if not host.ready:
        return
    ok, name, note = sections[1], sections[2], sections[3]
    h.expect_selection(host, ["Form"], "a loaded description selects the dialog")
    steps = [(ok, False, ["Ok"], "a click selects a control"),
             (name, True, ["Name", "Ok"], "Ctrl-click adds a control and makes it primary"),
             (note, True, ["Note", "Ok", "Name"], "a second Ctrl-click adds another as primary"),
             (name, True, ["Note", "Ok"], "Ctrl-click on a selected control deselects it"),
             (ok, False, ["Ok", "Note"], "a click on a selected control makes it primary")]
    for section, ctrl, names, what in steps:
        click(*host.screen(*center(section)), ctrl=ctrl)
        h.expect_selection(host, names, what)
    h.unchanged(host, sections, "clicks without movement move nothing")
    # The primary has handles, every selected control a frame, the others nothing.
    x, y, width, height = ok.rect()
    nx, ny, nw, nh = note.rect()
    handle_at = host.screen(x + width + 3, y + height + 3)
    frame_at = [host.screen(nx - 1, ny + 5), host.screen(nx - 2, ny + 5), host.screen(nx + nw, ny + nh),
                host.screen(nx + nw + 1, ny + 3)]

    def painted(shot):
        color = shot.pixel(*handle_at)
        return (color is not None and max(color) - min(color) > 40 and
                all(shot.pixel(*point) == color for point in frame_at))
    shot = e2e.screenshot_when(painted)
    color = shot.pixel(*handle_at)
    h.check(color is not None and max(color) - min(color) > 40, "the primary's handle is filled (%s)" % (color,))
    frame = [shot.pixel(*point) for point in frame_at]
    h.check(all(pixel == color for pixel in frame), "a selected control has a 2-px frame (%s)" % (frame,))
    h.check(shot.pixel(*host.screen(nx + nw + 3, ny + nh + 3)) != color, "a secondary selection has no handles")
    mx, my, mw, mh = name.rect()
    h.check(shot.pixel(*host.screen(mx - 1, my + 5)) != color, "an unselected control has no frame")
    # The rubber band catches the controls wholly inside it, in list order.
    click(*host.screen(350, 250))
    h.expect_selection(host, ["Form"], "a click on the dialog selects the dialog")
    drag([host.screen(10, 10), host.screen(150, 40), host.screen(310, 60)])
    h.expect_selection(host, ["Ok", "Note"], "the rubber band selects the controls inside it")
    drag([host.screen(300, 150), host.screen(130, 100), host.screen(10, 70)])
    h.expect_selection(host, ["Name"], "a band drawn backwards catches the control inside it")
    click(*host.screen(350, 250))
    drag([host.screen(330, 200), host.screen(350, 220), host.screen(380, 250)])
    h.expect_selection(host, ["Form"], "a band that catches nothing leaves the dialog selected")
    click(*host.screen(*center(note)))
    h.expect_selection(host, ["Note"], "a click selects again")
    click(*host.screen(450, 350))
    h.expect_selection(host, ["Form"], "a click beside the dialog selects the dialog")
    key("Escape")
    h.expect_selection(host, [], "Escape selects nothing")
    h.unchanged(host, sections, "selecting changes no record")


def move_and_resize(h):
    """Drags and arrow keys move and resize; moves snap down to the grid."""
    sections = start_sections()
    host = h.start(sections)
    if not host.ready:
        return
    ok, name, note = sections[1], sections[2], sections[3]
    cx, cy = host.screen(*center(ok))
    drag([(cx, cy), (cx + 20, cy + 10), (cx + 33, cy + 21)])
    ok.set_rect(x=50, y=40)
    h.expect(host, sections, "a drag moves the control by the pointer, rounded down to the grid")
    h.expect_selection(host, ["Ok"], "the dragged control is selected")
    cx, cy = host.screen(*center(ok))
    drag([(cx, cy), (cx + 40, cy + 40), (cx + 60, cy + 50)], escape=True)
    h.unchanged(host, sections, "Escape cancels a drag")
    drag([(cx, cy), (cx + 30, cy), (cx, cy)])
    h.unchanged(host, sections, "a drag released where it started moves nothing")
    # Dragged past the design area's top-left corner, the outline stops at the corner and
    # the control lands where its outline showed.
    before = screenshot()
    press_and_move([(cx, cy), (cx - 30, cy - 20), (cx - 90, cy - 70)])
    top_row = [host.screen(x, 0) for x in range(10, 90)]

    def outline(during):
        return sum(1 for x, y in top_row if before.pixel(x, y) != during.pixel(x, y))
    during = e2e.screenshot_when(lambda shot: outline(shot) >= 20)
    release()
    ok.set_rect(x=0, y=0)
    h.expect(host, sections, "a drag past the corner lands where the outline stopped")
    changed = outline(during)
    h.check(changed >= 20, "the outline showed along the design area's top edge (%d pixels)" % changed)
    cx, cy = host.screen(*center(ok))
    drag([(cx, cy), (cx + 20, cy + 20), (cx + 50, cy + 40)])
    ok.set_rect(x=50, y=40)
    h.expect(host, sections, "the control dragged back")
    # A click and at once a press that drags: the system makes the press a double click, which
    # is a press all the same, and the control moves. A double click released in place moves nothing.
    cx, cy = host.screen(*center(ok))
    e2e.xdo("mousemove", cx, cy, "sleep", 0.1, "click", 1, "sleep", 0.15, "mousedown", 1, "sleep", 0.15,
        "mousemove", cx + 20, cy + 10, "sleep", 0.1, "mousemove", cx + 33, cy + 21, "sleep", 0.1, "mouseup", 1)
    ok.set_rect(x=80, y=60)
    h.expect(host, sections, "a click and at once a drag move the control")
    cx, cy = host.screen(*center(ok))
    e2e.xdo("mousemove", cx, cy, "sleep", 0.1, "click", "--repeat", 2, "--delay", 150, 1)
    h.unchanged(host, sections, "a double click on a control moves nothing")
    drag([(cx, cy), (cx - 15, cy - 10), (cx - 30, cy - 20)])
    ok.set_rect(x=50, y=40)
    h.expect(host, sections, "the control dragged back again")
    # Arrows move by the grid step, with Ctrl by one pixel; Shift resizes.
    click(*host.screen(*center(name)))
    h.expect_selection(host, ["Name"], "the edit selected for the keys")
    key_steps = [("Right", dict(x=25)), ("ctrl+Right", dict(x=26)), ("Down", dict(y=85)), ("Up", dict(y=80)),
                 ("Left", dict(x=21)), ("shift+Right", dict(width=125)), ("shift+Down", dict(height=25)),
                 ("shift+Up", dict(height=20)), ("shift+Up", dict(height=15)), ("shift+Up", dict(height=10)),
                 ("ctrl+shift+Left", dict(width=124))]
    for name_of_key, change in key_steps:
        key(name_of_key)
        name.set_rect(**change)
        h.expect(host, sections, "%s gives %s" % (name_of_key, name.values["POSITION"]))
    key("shift+Up")
    h.unchanged(host, sections, "Shift+Up stops at a height of 10")
    # The bottom-right handle resizes; edges snap down; a control never gets narrower than 10.
    click(*host.screen(*center(note)))
    h.expect_selection(host, ["Note"], "the label selected for resizing")
    x, y, width, height = note.rect()
    hx, hy = host.screen(x + width + 3, y + height + 3)
    drag([(hx, hy), (hx + 10, hy + 5), (hx + 22, hy + 13)])
    note.set_rect(width=120, height=30)
    h.expect(host, sections, "the bottom-right handle resizes to the grid")
    x, y, width, height = note.rect()
    lx, ly = host.screen(x - 3, y + height // 2)
    drag([(lx, ly), (lx + 100, ly), (lx + 200, ly + 30)])
    note.set_rect(x=310, width=10)
    h.expect(host, sections, "the left handle stops 10 px from the right edge")
    # Several selected controls move together. The band starts only once the click is
    # handled: a click's own drag loop, reached late on a busy machine, would take the
    # band's press for its button still held and draw the band from the click.
    click(*host.screen(350, 250))
    h.expect_selection(host, ["Form"], "a click on the dialog selects it before the band")
    drag([host.screen(10, 10), host.screen(200, 150)])
    h.expect_selection(host, ["Ok", "Name"], "two controls caught for moving together")
    key("Down")
    ok.set_rect(y=45)
    name.set_rect(y=85)
    h.expect(host, sections, "Down moves every selected control")
    cx, cy = host.screen(*center(name))
    drag([(cx, cy), (cx + 7, cy + 12), (cx + 12, cy + 12)])
    ok.set_rect(x=60, y=55)
    name.set_rect(x=30, y=95)
    h.expect(host, sections, "a drag moves every selected control")
    # The dialog record is resized by its handle, never moved by keys.
    click(*host.screen(390, 290))
    h.expect_selection(host, ["Form"], "the dialog selected")
    key("Right")
    h.unchanged(host, sections, "arrows do not move the dialog")
    key("shift+Right")
    sections[0].set_rect(width=405)
    h.expect(host, sections, "Shift+Right widens the dialog")


def double_clicks(h):
    """A double click opens the control it is made on, with Ctrl too, and leaves it selected.
    A press that slips no further than the system's drag distance is still a click: it moves
    nothing, and the double click it ends opens the control."""
    sections = start_sections()
    host = h.start(sections)
    if not host.ready:
        return
    ok, name = sections[1], sections[2]

    def expect_opened(before, names, what):
        """The controls opened since the state read before the input are the names given."""
        expected = before + "".join(entry + ";" for entry in names)
        h.check(e2e.wait(lambda: host.state().get("opened") == expected),
                "%s (opened %r, expected %r)" % (what, host.state().get("opened"), expected))

    click(*host.screen(*center(ok)))
    h.expect_selection(host, ["Ok"], "a click selects a control")
    # Ctrl+double click on a control beside the selected one.
    cx, cy = host.screen(*center(name))
    e2e.xdo("mousemove", cx, cy, "sleep", 0.1, "keydown", "Control_L", "sleep", 0.1, "click", "--repeat", 2,
            "--delay", 150, 1, "sleep", 0.15, "keyup", "Control_L")
    expect_opened("", ["Name"], "a Ctrl+double click opens the control it is made on")
    h.expect_selection(host, ["Name", "Ok"], "a Ctrl+double click leaves the control selected beside the other")
    h.unchanged(host, sections, "a Ctrl+double click moves nothing")
    # Presses that slip a pixel up or left, where the grid would round a move to a whole step.
    cx, cy = host.screen(*center(ok))
    slips = [((-1, -1), "second"), ((0, -1), "second"), ((-1, 0), "first")]
    for (dx, dy), which in slips:
        before = host.state().get("opened", "")
        if which == "first":
            e2e.xdo("mousemove", cx, cy, "sleep", 0.6, "mousedown", 1, "sleep", 0.15, "mousemove", cx + dx, cy + dy,
                    "sleep", 0.15, "mouseup", 1, "sleep", 0.15, "click", 1)
        else:
            e2e.xdo("mousemove", cx, cy, "sleep", 0.6, "click", 1, "sleep", 0.15, "mousedown", 1, "sleep", 0.15,
                    "mousemove", cx + dx, cy + dy, "sleep", 0.15, "mouseup", 1)
        what = "a double click whose %s press slips by (%d, %d)" % (which, dx, dy)
        expect_opened(before, ["Ok"], what + " opens the control")
        h.unchanged(host, sections, what + " moves nothing")
    across, down = (int(v) for v in host.state()["dragdistance"].split(","))
    before = host.state().get("opened", "")
    for dx, dy in [(-1, 0), (0, -1), (-across, -down)]:
        e2e.xdo("mousemove", cx, cy, "sleep", 0.6, "mousedown", 1, "sleep", 0.15, "mousemove", cx + dx, cy + dy,
                "sleep", 0.15, "mouseup", 1)
        h.unchanged(host, sections, "a click that slips by (%d, %d) moves nothing" % (dx, dy))
    h.expect_selection(host, ["Ok", "Name"], "the clicks keep the selection")
    expect_opened(before, [], "a single click opens nothing")


def tab_order(h):
    """Tab walks the controls in list order from the dialog and wraps around."""
    sections = start_sections()
    host = h.start(sections)
    if not host.ready:
        return
    click(*host.screen(350, 250))
    for names in (["Ok"], ["Name"], ["Note"], ["Ok"]):
        key("Tab")
        h.expect_selection(host, names, "Tab selects %s" % names[0])
    key("shift+Tab")
    h.expect_selection(host, ["Name"], "Shift+Tab also goes forward")
    h.unchanged(host, sections, "Tab changes no record")


def painting(h):
    """Grid dots, rulers with their ticks, and the pointer's marks on the rulers."""
    sections = start_sections()
    host = h.start(sections)
    if not host.ready:
        return
    # Nothing selected, so that no frame covers the dialog's edges; the pointer away
    # from the rulers, so that no mark stands on them.
    key("Escape")
    e2e.xdo("mousemove", *host.screen(380, 280))
    h.check(e2e.wait(lambda: host.selection() == []), "Escape clears the selection")
    ox, oy = host.origin()
    designer = host.rect("designer")
    left, top = designer[0], designer[1]
    # Dots at multiples of the grid less one, in the dialog's free area.
    dots = [(x, y) for x in (304, 309, 349, 394) for y in (104, 149, 294)]
    between = [(x, y) for x in (305, 307, 351) for y in (102, 150)]
    black = (0, 0, 0)

    def findings(shot):
        """What the painting checks read from one screenshot."""
        fill = shot.pixel(*host.screen(352, 252))
        ruler_back = shot.pixel(left + 5, top + 5)
        found = {
            "fill": fill,
            "dot": tuple(255 if channel < 128 else 0 for channel in fill),
            "dots": [shot.pixel(*host.screen(x, y)) for x, y in dots],
            "between": [shot.pixel(*host.screen(x, y)) for x, y in between],
            "workspace": shot.pixel(*host.screen(420, 150)),
            # The dialog's shadow lines along its right and bottom edges.
            "right": [shot.pixel(*host.screen(x, 151)) for x in (399, 400)],
            "bottom": [shot.pixel(*host.screen(201, y)) for y in (299, 300)],
            # Rulers: the length of the tick at an offset along the band's bottom edge.
            "horizontal": {offset: sum(1 for y in range(top, top + 21) if shot.pixel(ox + offset, y) != ruler_back)
                           for offset in (45, 50, 55, 100, 200, 47, 243)},
            "vertical": {offset: sum(1 for x in range(left, left + 21) if shot.pixel(x, oy + offset) != ruler_back)
                         for offset in (45, 50, 100, 47, 117)},
        }
        return found

    def grid_and_shadow(found):
        return (all(pixel == found["dot"] for pixel in found["dots"]) and
                all(pixel == found["fill"] for pixel in found["between"]) and
                black in found["right"] and black in found["bottom"])

    # The shot is read once the dialog is painted as it is now: the pixels of an older
    # paint (a selection frame) may stay on the screen for a while on a busy machine.
    found = findings(e2e.screenshot_when(lambda shot: grid_and_shadow(findings(shot))))
    h.check(all(pixel == found["dot"] for pixel in found["dots"]), "grid dots every 5 px (%s)" % found["dots"][:3])
    h.check(all(pixel == found["fill"] for pixel in found["between"]), "no dots between the grid points")
    # Beside the dialog lies the workspace.
    h.check(found["workspace"] != found["fill"], "the workspace differs from the dialog (%s)" % (found["workspace"],))
    h.check(black in found["right"] and black in found["bottom"],
            "shadow lines along the right and bottom edge (%s %s)" % (found["right"], found["bottom"]))
    # Rulers: ticks of 4, 8 and 20 px at multiples of 5, 10 and 100.
    lengths = found["horizontal"]
    h.check(3 <= lengths[45] <= 5 and 3 <= lengths[55] <= 5, "4-px ticks every 5 (%s)" % lengths)
    h.check(7 <= lengths[50] <= 9, "8-px ticks every 10 (%s)" % lengths)
    h.check(lengths[100] >= 19 and lengths[200] >= 19, "20-px ticks every 100 (%s)" % lengths)
    h.check(lengths[47] <= 1, "no tick between (%s)" % lengths)
    vertical = found["vertical"]
    h.check(3 <= vertical[45] <= 5 and 7 <= vertical[50] <= 9 and vertical[100] >= 19 and vertical[47] <= 1,
            "the vertical ruler has the same ticks (%s)" % vertical)
    # The pointer's marks: a line across each band at the pointer, once the rulers are
    # painted for the pointer's new place.
    e2e.xdo("mousemove", ox + 243, oy + 117)
    found = findings(e2e.screenshot_when(
        lambda shot: min(findings(shot)["horizontal"][243], findings(shot)["vertical"][117]) >= 18))
    h.check(found["horizontal"][243] >= 18, "a mark on the horizontal ruler follows the pointer (%d)"
            % found["horizontal"][243])
    h.check(found["vertical"][117] >= 18, "a mark on the vertical ruler follows the pointer (%d)"
            % found["vertical"][117])

SCENARIOS = [place_controls, select_controls, move_and_resize, double_clicks, tab_order, painting]
