# SPDX-License-Identifier: GPL-3.0-or-later
"""Real desktop panels as notification-area hosts of an XSession, beside its default trayer:

    host = XfcePanel()
    session = XSession(host=host)
    session.start()        # the panel is up once its window is mapped
    ...
    session.stop(); host.stop()

tint2 hosts XEmbed icons only. xfce4-panel's systray plugin hosts XEmbed icons and, as the
StatusNotifierWatcher of the host's own session bus (host.bus), StatusNotifierItems; a program
on another bus, or on none, docks through XEmbed."""

import os
import subprocess

from dbussession import DBusSession

XFCONFD = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd"

TINT2RC = """panel_items = S
panel_position = top right horizontal
panel_size = 200 32
systray_icon_size = 24
"""

# One panel along the top holding the systray plugin alone.
XFCE4_PANEL_XML = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
"""


class Tint2:
    """tint2 with a panel that holds its system tray alone."""

    def command(self, session):
        """The host's command line and what it adds to the session's environment."""
        rc = os.path.join(session.env["HOME"], "tint2rc")
        with open(rc, "w", encoding="utf-8") as out:
            out.write(TINT2RC)
        return ["tint2", "-c", rc], {}


class XfcePanel:
    """xfce4-panel 4.18 on a private session bus, its layout written before it starts and its
    settings daemon (xfconfd) started on the bus beside it, which serves every restart."""

    def __init__(self):
        self.bus = DBusSession()
        self.config = None

    def command(self, session):
        if self.config is None:
            self.config = os.path.join(session.env["HOME"], ".config")
            channels = os.path.join(self.config, "xfce4", "xfconf", "xfce-perchannel-xml")
            os.makedirs(channels)
            with open(os.path.join(channels, "xfce4-panel.xml"), "w", encoding="utf-8") as out:
                out.write(XFCE4_PANEL_XML)
            self.bus.start()
            session.spawn([XFCONFD], env=self.env(), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
        # Openbox is not a window manager it knows; it need not wait for one.
        return ["xfce4-panel", "--disable-wm-check"], self.env()

    def env(self):
        return dict(self.bus.env, XDG_CONFIG_HOME=self.config)

    def stop(self):
        self.bus.stop()

    def watcher_property(self, name):
        """A property of the panel's StatusNotifierWatcher as gdbus prints it, '' without one."""
        result = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.kde.StatusNotifierWatcher",
             "--object-path", "/StatusNotifierWatcher", "--method",
             "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher", name],
            env=dict(os.environ, **self.bus.env), capture_output=True, text=True, timeout=30)
        return result.stdout if result.returncode == 0 else ""

    def registered_items(self):
        """The StatusNotifierItems the panel's watcher holds."""
        return self.watcher_property("RegisteredStatusNotifierItems")

    def hosts_items(self):
        """Whether the panel's plugin is up as a StatusNotifierItem host (it comes a moment
        after the panel's window)."""
        return "true" in self.watcher_property("IsStatusNotifierHostRegistered")
