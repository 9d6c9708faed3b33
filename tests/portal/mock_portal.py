#!/usr/bin/python3
"""A stand-in for the desktop portal on a private session bus: the GlobalShortcuts and
RemoteDesktop interfaces and the host Registry, enough to drive the program's clients. Every
call is recorded; the test reads the record and steers the mock through a control interface.

Each request answers with its Response signal *before* the method's reply, as a fast portal
may: a client that subscribes only after the reply misses it.

The Clipboard interface stands in for the desktop and a target window at once: a paste key
(Ctrl+V, Shift+Insert) sent through the RemoteDesktop keyboard makes it ask the session's
selection with SelectionTransfer, read the descriptor SelectionWrite gives and record the text.

Options: --without-shortcuts (no GlobalShortcuts interface), --without-registry,
--silent (property reads never answer), --refuse-consent (the user says no),
--consent-after SECONDS (the user answers the consent question that late)."""
import argparse
import json
import os
import uuid

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
GS = "org.freedesktop.portal.GlobalShortcuts"
RD = "org.freedesktop.portal.RemoteDesktop"
CLIPBOARD = "org.freedesktop.portal.Clipboard"
REGISTRY = "org.freedesktop.host.portal.Registry"
PROPS = "org.freedesktop.DBus.Properties"
CONTROL = "io.github.rinkabo.test.MockPortal"


def plain(value):
    """D-Bus values as JSON-friendly ones."""
    if isinstance(value, (dbus.Array, list, dbus.Struct, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath, str)):
        return str(value)
    if isinstance(value, (int, dbus.Byte)):
        return int(value)
    return value


def sender_part(sender):
    return sender.lstrip(":").replace(".", "_")


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, portal, bus, path):
        super().__init__(bus, path)
        self.portal = portal
        self.path = path

    @dbus.service.method("org.freedesktop.portal.Session", in_signature="", out_signature="")
    def Close(self):
        self.portal.record("Session.Close", [self.path])
        self.remove_from_connection()

    @dbus.service.signal("org.freedesktop.portal.Session", signature="a{sv}")
    def Closed(self, details):
        pass


class RemoteDesktopSessions(dbus.service.Object):
    """The RemoteDesktop interface's CreateSession: a Python class holds one method of a name,
    and GlobalShortcuts has a CreateSession too."""

    @dbus.service.method(RD, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        return self.remote_create(options, sender)


class Portal(RemoteDesktopSessions):
    def __init__(self, bus, options):
        super().__init__(bus, PATH)
        self.bus = bus
        self.options = options
        self.calls = []
        self.sessions = {}
        self.shortcut_session = None
        self.remote_session = None
        self.offered_token = {}
        self.valid_tokens = set()
        self.started = set()
        self.clipboard = MockClipboard(self)

    def record(self, method, args, **extra):
        entry = {"method": method, "args": plain(args)}
        entry.update(extra)
        self.calls.append(entry)

    def answer(self, sender, options, response, results):
        token = str(options.get("handle_token", uuid.uuid4().hex))
        path = f"{PATH}/request/{sender_part(sender)}/{token}"
        request = Request(self.bus, path)
        request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
        request.remove_from_connection()
        return dbus.ObjectPath(path)

    def new_session(self, sender, options):
        token = str(options.get("session_handle_token", uuid.uuid4().hex))
        path = f"{PATH}/session/{sender_part(sender)}/{token}"
        self.sessions[path] = Session(self, self.bus, path)
        return path

    # ---- properties ----
    def properties_of(self, interface):
        if interface == GS and not self.options.without_shortcuts:
            return {"version": dbus.UInt32(1)}
        if interface == RD:
            return {"version": dbus.UInt32(2), "AvailableDeviceTypes": dbus.UInt32(7)}
        raise dbus.exceptions.DBusException(
            f"no interface {interface}", name="org.freedesktop.DBus.Error.UnknownInterface")

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v",
                         async_callbacks=("reply", "error"))
    def Get(self, interface, name, reply, error):
        self.record("Properties.Get", [interface, name])
        if self.options.silent:
            return
        try:
            reply(self.properties_of(interface)[name])
        except KeyError:
            error(dbus.exceptions.DBusException(
                f"no property {name}", name="org.freedesktop.DBus.Error.UnknownProperty"))
        except dbus.exceptions.DBusException as e:
            error(e)

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}",
                         async_callbacks=("reply", "error"))
    def GetAll(self, interface, reply, error):
        self.record("Properties.GetAll", [interface])
        if self.options.silent:
            return
        try:
            reply(self.properties_of(interface))
        except dbus.exceptions.DBusException as e:
            error(e)

    # ---- registry ----
    @dbus.service.method(REGISTRY, in_signature="sa{sv}", out_signature="")
    def Register(self, app_id, options):
        self.record("Registry.Register", [app_id, options])
        if self.options.without_registry:
            raise dbus.exceptions.DBusException(
                "no such method", name="org.freedesktop.DBus.Error.UnknownMethod")

    # ---- global shortcuts ----
    def check_shortcuts(self):
        if self.options.without_shortcuts:
            raise dbus.exceptions.DBusException(
                "no such interface", name="org.freedesktop.DBus.Error.UnknownMethod")

    @dbus.service.method(GS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        self.check_shortcuts()
        self.record("GlobalShortcuts.CreateSession", [options])
        self.shortcut_session = self.new_session(sender, options)
        return self.answer(sender, options, 0, {"session_handle": self.shortcut_session})

    @dbus.service.method(GS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
        self.check_shortcuts()
        self.record("GlobalShortcuts.BindShortcuts", [session, shortcuts, parent_window, options])
        if str(session) not in self.sessions:
            raise dbus.exceptions.DBusException("unknown session",
                                                name="org.freedesktop.portal.Error.NotFound")
        bound = dbus.Array([], signature="(sa{sv})")
        for shortcut_id, properties in shortcuts:
            preferred = properties.get("preferred_trigger")
            shown = f"Desk {preferred}" if preferred else "unassigned"
            bound.append(dbus.Struct((shortcut_id, dbus.Dictionary(
                {"description": properties.get("description", ""),
                 "trigger_description": shown}, signature="sv"))))
        return self.answer(sender, options, 0, {"shortcuts": bound})

    @dbus.service.signal(GS, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(GS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass

    # ---- remote desktop ----
    def remote_create(self, options, sender):
        self.record("RemoteDesktop.CreateSession", [options])
        self.remote_session = self.new_session(sender, options)
        return self.answer(sender, options, 0, {"session_handle": self.remote_session})

    @dbus.service.method(RD, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def SelectDevices(self, session, options, sender):
        self.record("RemoteDesktop.SelectDevices", [session, options])
        self.offered_token[str(session)] = str(options.get("restore_token", ""))
        return self.answer(sender, options, 0, {})

    @dbus.service.method(RD, in_signature="osa{sv}", out_signature="o", sender_keyword="sender")
    def Start(self, session, parent_window, options, sender):
        offered = self.offered_token.get(str(session), "")
        consent = offered not in self.valid_tokens
        self.record("RemoteDesktop.Start", [session, parent_window, options], consent=consent)
        # A token stands for one consent and is spent by its use.
        self.valid_tokens.discard(offered)
        if consent and self.options.refuse_consent:
            return self.answer(sender, options, 1, {})
        if consent and self.options.consent_after:
            return self.answer_later(sender, options, session)
        return self.answer(sender, options, 0, self.granted(session))

    def granted(self, session):
        token = str(uuid.uuid4())
        self.valid_tokens.add(token)
        self.started.add(str(session))
        results = {"devices": dbus.UInt32(1), "restore_token": token}
        if str(session) in self.clipboard.requested:
            results["clipboard_enabled"] = True
        return results

    def answer_later(self, sender, options, session):
        token = str(options.get("handle_token", uuid.uuid4().hex))
        path = f"{PATH}/request/{sender_part(sender)}/{token}"
        request = Request(self.bus, path)

        def answer():
            self.record("RemoteDesktop.Consented", [session])
            request.Response(dbus.UInt32(0),
                             dbus.Dictionary(self.granted(session), signature="sv"))
            request.remove_from_connection()
            return False

        GLib.timeout_add(int(self.options.consent_after * 1000), answer)
        return dbus.ObjectPath(path)

    def notify(self, method, session, options, code, state):
        self.record(method, [session, options, code, state])
        if str(session) not in self.started:
            raise dbus.exceptions.DBusException("session not started",
                                                name="org.freedesktop.portal.Error.Failed")
        self.clipboard.on_key(str(session), method.endswith("Keysym"), int(code), int(state))

    @dbus.service.method(RD, in_signature="oa{sv}iu", out_signature="")
    def NotifyKeyboardKeycode(self, session, options, keycode, state):
        self.notify("RemoteDesktop.NotifyKeyboardKeycode", session, options, keycode, state)

    @dbus.service.method(RD, in_signature="oa{sv}iu", out_signature="")
    def NotifyKeyboardKeysym(self, session, options, keysym, state):
        self.notify("RemoteDesktop.NotifyKeyboardKeysym", session, options, keysym, state)

    # ---- clipboard ----
    @dbus.service.method(CLIPBOARD, in_signature="oa{sv}", out_signature="")
    def RequestClipboard(self, session, options):
        self.record("Clipboard.RequestClipboard", [session, options])
        self.clipboard.requested.add(str(session))

    @dbus.service.method(CLIPBOARD, in_signature="oa{sv}", out_signature="")
    def SetSelection(self, session, options):
        self.record("Clipboard.SetSelection", [session, options])
        self.clipboard.offered = [str(t) for t in options.get("mime_types", [])]

    @dbus.service.method(CLIPBOARD, in_signature="ou", out_signature="h")
    def SelectionWrite(self, session, serial):
        self.record("Clipboard.SelectionWrite", [session, serial])
        return self.clipboard.write_end(int(serial))

    @dbus.service.method(CLIPBOARD, in_signature="oub", out_signature="")
    def SelectionWriteDone(self, session, serial, success):
        self.record("Clipboard.SelectionWriteDone", [session, serial, success])

    @dbus.service.signal(CLIPBOARD, signature="osu")
    def SelectionTransfer(self, session, mime_type, serial):
        pass

    # ---- control, for the test ----
    @dbus.service.method(CONTROL, in_signature="", out_signature="s")
    def Calls(self):
        return json.dumps(self.calls)

    @dbus.service.method(CONTROL, in_signature="sb", out_signature="")
    def EmitActivated(self, shortcut_id, own_session):
        session = self.shortcut_session if own_session else f"{PATH}/session/other/elsewhere"
        self.Activated(dbus.ObjectPath(session), shortcut_id, dbus.UInt64(1234),
                       dbus.Dictionary({}, signature="sv"))

    @dbus.service.method(CONTROL, in_signature="", out_signature="")
    def PasteNow(self):
        """A paste by the user's own keys: the session's selection read as a paste reads it."""
        self.clipboard.transfer(self.remote_session)

    @dbus.service.method(CONTROL, in_signature="ss", out_signature="")
    def EmitShortcutsChanged(self, shortcut_id, trigger_description):
        changed = dbus.Array([dbus.Struct((shortcut_id, dbus.Dictionary(
            {"trigger_description": trigger_description}, signature="sv")))],
            signature="(sa{sv})")
        self.ShortcutsChanged(dbus.ObjectPath(self.shortcut_session), changed)


class MockClipboard:
    """The desktop's side of the session clipboard, and a target that pastes from it."""
    CTRL, SHIFT, INSERT, V = {29, 97}, {42, 54}, 110, {ord("v"), ord("V")}
    TEXT = "text/plain;charset=utf-8"

    def __init__(self, portal):
        self.portal = portal
        self.requested = set()
        self.offered = []
        self.down = set()
        self.serial = 0

    def on_key(self, session, by_keysym, code, state):
        key = ("sym" if by_keysym else "code", code)
        if state:
            self.down.add(key)
        else:
            self.down.discard(key)
        held = {c for kind, c in self.down if kind == "code"}
        paste = state and ((by_keysym and code in self.V and held & self.CTRL) or
                           (not by_keysym and code == self.INSERT and held & self.SHIFT))
        if paste and session in self.requested:
            # After the key's reply, as a target's read comes after its key.
            GLib.idle_add(self.transfer, session)

    def transfer(self, session):
        self.serial += 1
        mime = self.TEXT if self.TEXT in self.offered else ""
        self.portal.record("Target.Paste", [session, mime, self.serial])
        if mime:
            self.portal.SelectionTransfer(dbus.ObjectPath(session), mime, dbus.UInt32(self.serial))
        return False

    def write_end(self, serial):
        read_end, write_end = os.pipe()
        fd = dbus.types.UnixFd(write_end)
        os.close(write_end)
        chunks = []

        def readable(source, condition):
            data = os.read(source, 65536)
            if data:
                chunks.append(data)
                return True
            os.close(source)
            self.portal.record("Clipboard.Read", [serial, b"".join(chunks).decode("utf-8")])
            return False

        GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, read_end,
                              GLib.IOCondition.IN | GLib.IOCondition.HUP, readable)
        return fd


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--without-shortcuts", action="store_true")
    parser.add_argument("--without-registry", action="store_true")
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--refuse-consent", action="store_true")
    parser.add_argument("--consent-after", type=float, default=0)
    options = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, options)
    name = dbus.service.BusName(BUS_NAME, bus)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
