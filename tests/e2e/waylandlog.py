# SPDX-License-Identifier: GPL-3.0-or-later
"""The windows a Wayland client has, and those it has on screen, read from its protocol log (the
client run with WAYLAND_DEBUG=1, which makes libwayland print every request and event on
stderr).

A window lives while its xdg_toplevel does: a hidden window has none, a minimised one keeps it.
It counts as shown while it lives and the compositor has put its surface on an output
(wl_surface.enter without a later leave): the compositor's own word, not the client's wish.
"""

import re

GET_XDG_SURFACE = re.compile(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), "
                             r"wl_surface@(\d+)\)")
GET_TOPLEVEL = re.compile(r"-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
SET_TITLE = re.compile(r'-> xdg_toplevel@(\d+)\.set_title\("(.*)"\)')
TOPLEVEL_DESTROY = re.compile(r"-> xdg_toplevel@(\d+)\.destroy\(\)")
SURFACE_DESTROY = re.compile(r"-> wl_surface@(\d+)\.destroy\(\)")
# Events carry no arrow.
ENTER = re.compile(r"\] wl_surface@(\d+)\.enter\(")
POINTER = re.compile(r"\] wl_pointer@\d+\.(?:enter|motion)\(")
LEAVE = re.compile(r"\] wl_surface@(\d+)\.leave\(")


class Toplevel:
    def __init__(self, surface):
        self.surface = surface
        self.title = ""


def _toplevels(log):
    """The living toplevels after the whole log, in the order they were made, and the ids of
    the surfaces on an output."""
    xdg_surfaces = {}  # xdg_surface id: wl_surface id
    toplevels = {}  # xdg_toplevel id: Toplevel
    on_output = set()  # wl_surface ids
    for line in log.splitlines():
        if match := GET_XDG_SURFACE.search(line):
            xdg_surfaces[match[1]] = match[2]
        elif match := GET_TOPLEVEL.search(line):
            toplevels[match[2]] = Toplevel(xdg_surfaces.get(match[1]))
        elif match := SET_TITLE.search(line):
            if match[1] in toplevels:
                toplevels[match[1]].title = match[2]
        elif match := TOPLEVEL_DESTROY.search(line):
            toplevels.pop(match[1], None)
        elif match := SURFACE_DESTROY.search(line):
            on_output.discard(match[1])
            toplevels = {key: value for key, value in toplevels.items()
                         if value.surface != match[1]}
        elif match := ENTER.search(line):
            on_output.add(match[1])
        elif match := LEAVE.search(line):
            on_output.discard(match[1])
    return list(toplevels.values()), on_output


def live_windows(log):
    """The titles of the living windows, in the order they were made, after the whole log."""
    return [toplevel.title for toplevel in _toplevels(log)[0]]


def shown_windows(log):
    """The titles of the shown windows, in the order they were made, after the whole log."""
    toplevels, on_output = _toplevels(log)
    return [toplevel.title for toplevel in toplevels if toplevel.surface in on_output]


def pointer_events(log):
    """How many times the pointer has entered or moved over one of the client's surfaces."""
    return len(POINTER.findall(log))
