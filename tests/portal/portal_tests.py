#!/usr/bin/python3
"""The portal clients against mock_portal.py on the private session bus this runs in
(run_portal_tests.sh starts one). Usage: portal_tests.py DRIVER [NAME_PART...]"""
import json
import os
import queue
import stat
import subprocess
import sys
import tempfile
import threading
import time

import dbus

HERE = os.path.dirname(os.path.abspath(__file__))
APP_ID = "io.github.rinkabo.Rinkabo"
PORTAL = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
WAIT = 10.0


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def check_eq(expected, actual, what):
    if expected != actual:
        raise Failure(f"{what}:\n      expected {expected!r}\n      got      {actual!r}")


class Mock:
    def __init__(self, *flags):
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "mock_portal.py"),
                                         *flags])
        bus = dbus.SessionBus()
        deadline = time.monotonic() + WAIT
        while not bus.name_has_owner(PORTAL):
            check(time.monotonic() < deadline and self.process.poll() is None,
                  "the mock portal did not take its name")
            time.sleep(0.02)
        self.control = dbus.Interface(bus.get_object(PORTAL, PATH),
                                      "io.github.rinkabo.test.MockPortal")

    def calls(self, prefix=""):
        return [c for c in json.loads(str(self.control.Calls()))
                if c["method"].startswith(prefix)]

    def stop(self):
        self.process.terminate()
        self.process.wait()
        bus = dbus.SessionBus()
        deadline = time.monotonic() + WAIT
        while bus.name_has_owner(PORTAL) and time.monotonic() < deadline:
            time.sleep(0.02)


class Driver:
    def __init__(self, driver, token_file, timeout_ms=5000):
        self.process = subprocess.Popen([driver, token_file, str(timeout_ms)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, encoding="utf-8")
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def next_line(self, wait=WAIT):
        try:
            line = self.lines.get(timeout=wait)
        except queue.Empty:
            return None
        if line is not None:
            self.seen.append(line)
        return line

    def expect(self, wanted, wait=WAIT, skip=("done ",)):
        """The next line that is not an acknowledgement; fails on any other."""
        deadline = time.monotonic() + wait
        while True:
            line = self.next_line(max(0.0, deadline - time.monotonic()))
            if line is None:
                raise Failure(f"waited for [{wanted}], the driver said {self.seen[-8:]}")
            if not any(line.startswith(s) for s in skip):
                check_eq(wanted, line, "driver line")
                return line

    def command(self, command):
        """Sends a command and waits until the driver took it."""
        self.send(command)
        self.expect("done " + command.split(" ")[0], skip=())

    def stop(self):
        if self.process.poll() is None:
            self.send("quit")
            try:
                self.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def shortcut_list(entries):
    return {e[0]: e[1] for e in entries}


# ---- scenarios: global shortcuts --------------------------------------------------------------

# Key code and modifier mask per action (back, again, next, paste) and the triggers they ask for.
SETTINGS = "120,3 45,4 0,0 86,2"
PREFERRED = {"back": "CTRL+ALT+F9", "again": "SHIFT+Insert", "paste": "CTRL+v"}
DESCRIPTIONS = {"back": "前の行をコピー", "again": "現在行をコピー", "next": "次の行をコピー",
                "paste": "貼り付け処理"}
REPORTED = "triggers Desk CTRL+ALT+F9|Desk SHIFT+Insert|unassigned|Desk CTRL+v"


def bound_shortcuts(env, mock):
    """Registers the app id, then the four shortcuts; leaves the driver bound."""
    driver = env.driver()
    driver.command("register")
    driver.expect("registered yes")
    driver.send("shortcuts " + SETTINGS)
    driver.expect("shortcuts probing")
    driver.expect("shortcuts binding")
    driver.expect(REPORTED)
    driver.expect("shortcuts bound")
    return driver


def check_shortcuts_passed(call, what):
    listed = shortcut_list(call)
    check_eq(["back", "again", "next", "paste"], list(listed), what + ": ids in order")
    check_eq(DESCRIPTIONS, {k: v["description"] for k, v in listed.items()},
             what + ": descriptions")
    check_eq(PREFERRED, {k: v["preferred_trigger"] for k, v in listed.items()
                         if "preferred_trigger" in v}, what + ": preferred triggers")


def scenario_shortcuts_registered(env):
    mock = env.mock()
    bound_shortcuts(env, mock)
    calls = mock.calls()
    check_eq(["Registry.Register", APP_ID], [calls[0]["method"], calls[0]["args"][0]],
             "the application id registered before anything else")
    create = mock.calls("GlobalShortcuts.CreateSession")
    check_eq(1, len(create), "one session")
    check_shortcuts_passed(create[0]["args"][0]["shortcuts"], "CreateSession's options")
    bind = mock.calls("GlobalShortcuts.BindShortcuts")
    check_eq(1, len(bind), "one bind")
    session = bind[0]["args"][0]
    check(session.startswith(PATH + "/session/"), f"bound to the created session: {session}")
    check_shortcuts_passed(bind[0]["args"][1], "BindShortcuts")


def scenario_shortcuts_activated_and_changed(env):
    mock = env.mock()
    driver = bound_shortcuts(env, mock)
    mock.control.EmitActivated("next", True)
    driver.expect("activated next")
    # Another session's activation is not ours.
    mock.control.EmitActivated("paste", False)
    mock.control.EmitActivated("back", True)
    driver.expect("activated back")
    mock.control.EmitActivated("unknown", True)
    mock.control.EmitActivated("again", True)
    driver.expect("activated again")
    # The user gives an action other keys in the desktop's settings.
    mock.control.EmitShortcutsChanged("again", "Meta+F6")
    driver.expect("triggers Desk CTRL+ALT+F9|Meta+F6|unassigned|Desk CTRL+v")


def scenario_shortcuts_rebound(env):
    mock = env.mock()
    driver = bound_shortcuts(env, mock)
    first = mock.calls("GlobalShortcuts.BindShortcuts")[0]["args"][0]
    driver.send("rebind 116,0 117,0 118,4 119,0")
    driver.expect("shortcuts binding")
    driver.expect("triggers Desk F5|Desk F6|Desk SHIFT+F7|Desk F8")
    driver.expect("shortcuts bound")
    check_eq([first], [c["args"][0] for c in mock.calls("Session.Close")],
             "the old session closed")
    order = [c["method"] for c in mock.calls() if c["method"] != "Properties.Get"]
    check_eq(["Registry.Register", "GlobalShortcuts.CreateSession",
              "GlobalShortcuts.BindShortcuts", "Session.Close", "GlobalShortcuts.CreateSession",
              "GlobalShortcuts.BindShortcuts"], order, "the old session closed before the new")
    binds = mock.calls("GlobalShortcuts.BindShortcuts")
    check_eq({"back": "F5", "again": "F6", "next": "SHIFT+F7", "paste": "F8"},
             {k: v["preferred_trigger"] for k, v in shortcut_list(binds[1]["args"][1]).items()},
             "the new preferred triggers")
    check_eq("F5", shortcut_list(
        mock.calls("GlobalShortcuts.CreateSession")[1]["args"][0]["shortcuts"])["back"][
        "preferred_trigger"], "the new triggers in the new session's options")
    mock.control.EmitActivated("paste", True)
    driver.expect("activated paste")


def scenario_shortcuts_same_session_name_at_each_start(env):
    """A desktop that files the shortcuts under the session's name finds them again."""
    mock = env.mock()
    for _ in range(2):
        bound_shortcuts(env, mock).stop()
    tokens = [c["args"][0]["session_handle_token"]
              for c in mock.calls("GlobalShortcuts.CreateSession")]
    check_eq(2, len(tokens), "two sessions")
    check_eq(tokens[0], tokens[1], "the session's name at the second start")


def scenario_shortcuts_not_offered(env):
    """A portal without the interface or the registry: said at once, nothing else tried."""
    mock = env.mock("--without-shortcuts", "--without-registry")
    driver = env.driver()
    start = time.monotonic()
    driver.command("register")
    driver.expect("registered no")
    driver.send("shortcuts " + SETTINGS)
    driver.expect("shortcuts probing")
    line = driver.expect_prefix("shortcuts unavailable")
    check(time.monotonic() - start < 2.0, f"took {time.monotonic() - start:.1f} s")
    check("GlobalShortcuts" in line, f"says what is missing: {line}")
    check_eq([], mock.calls("GlobalShortcuts."), "no shortcut calls")


def scenario_silent_portal_does_not_hang(env):
    """A portal that never answers: the driver keeps taking commands, and gives up in time."""
    env.mock("--silent")
    driver = env.driver(timeout_ms=1500)
    start = time.monotonic()
    driver.send("shortcuts " + SETTINGS)
    driver.send("remote")
    driver.send("key 17 down")
    for wanted in ("shortcuts probing", "done shortcuts", "remote starting", "done remote",
                   "done key"):
        driver.expect(wanted, wait=1.0, skip=())
    check(time.monotonic() - start < 1.0, "the commands were taken while the portal was silent")
    driver.expect_prefix("shortcuts unavailable", wait=5.0)
    driver.expect_prefix("remote unavailable", wait=5.0)
    elapsed = time.monotonic() - start
    check(1.2 < elapsed < 5.0, f"gave up after {elapsed:.1f} s, with a 1.5 s timeout")


def scenario_no_portal_at_all(env):
    driver = env.driver()
    start = time.monotonic()
    driver.send("shortcuts " + SETTINGS)
    driver.expect("shortcuts probing")
    driver.expect_prefix("shortcuts unavailable")
    driver.send("remote")
    driver.expect("remote starting")
    driver.expect_prefix("remote unavailable")
    check(time.monotonic() - start < 2.0, f"took {time.monotonic() - start:.1f} s")


# ---- scenarios: remote desktop ---------------------------------------------------------------

KEYCODE = "RemoteDesktop.NotifyKeyboardKeycode"
KEYSYM = "RemoteDesktop.NotifyKeyboardKeysym"


def key_calls(mock):
    return [(c["method"].split("NotifyKeyboard")[1], c["args"][2], c["args"][3])
            for c in mock.calls("RemoteDesktop.Notify")]


def file_mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


def remote_ready(env, token_file):
    driver = env.driver(token_file)
    driver.send("remote")
    driver.expect("remote starting")
    driver.expect("remote ready")
    return driver


def scenario_remote_consent_once_token_kept(env):
    mock = env.mock()
    token_file = os.path.join(env.folder, "config", "rinkabo", "rinkabo.portal-token")
    first = remote_ready(env, token_file)
    first.stop()
    select = mock.calls("RemoteDesktop.SelectDevices")[0]["args"][1]
    check_eq({"types": 1, "persist_mode": 2}, {k: v for k, v in select.items()
                                               if k != "handle_token"}, "first SelectDevices")
    check_eq([True], [c["consent"] for c in mock.calls("RemoteDesktop.Start")], "consent asked")
    check_eq(0o600, file_mode(token_file), "the token file's mode")
    with open(token_file) as f:
        kept = f.read().strip()
    check(len(kept) >= 32, f"a token kept: {kept!r}")

    second = remote_ready(env, token_file)
    second.stop()
    select = mock.calls("RemoteDesktop.SelectDevices")[1]["args"][1]
    check_eq(kept, select.get("restore_token"), "the kept token offered at the next start")
    check_eq([True, False], [c["consent"] for c in mock.calls("RemoteDesktop.Start")],
             "no second consent")
    with open(token_file) as f:
        renewed = f.read().strip()
    check(renewed and renewed != kept, "the new token replaced the spent one")
    check_eq(0o600, file_mode(token_file), "the token file's mode after the replace")
    check_eq(["rinkabo.portal-token"], sorted(os.listdir(os.path.dirname(token_file))),
             "no temporary file left")


def scenario_remote_keys_as_calls(env):
    mock = env.mock()
    token_file = os.path.join(env.folder, "rinkabo.portal-token")
    driver = env.driver(token_file)
    # Before the session is ready nothing goes out.
    driver.command("key 17 down")
    driver.send("remote")
    driver.expect("remote starting")
    driver.expect("remote ready")
    for command in ("key 17 down", "key 86 down", "key 86 up", "key 17 up",  # Ctrl+V
                    "key 161 down", "key 45 down", "key 45 up", "key 161 up",  # right Shift+Insert
                    "key 13 down", "key 13 up", "type aB~"):
        driver.command(command)
    driver.send("type x日y")
    driver.expect("untypable U+65E5", skip=())
    driver.expect("done type", skip=())
    driver.command("type 語z")  # told once only
    driver.stop()
    check_eq([("Keycode", 29, 1), ("Keysym", ord("v"), 1), ("Keysym", ord("v"), 0),
              ("Keycode", 29, 0),
              ("Keycode", 54, 1), ("Keycode", 110, 1), ("Keycode", 110, 0), ("Keycode", 54, 0),
              ("Keycode", 28, 1), ("Keycode", 28, 0),
              ("Keysym", ord("a"), 1), ("Keysym", ord("a"), 0), ("Keysym", ord("B"), 1),
              ("Keysym", ord("B"), 0), ("Keysym", ord("~"), 1), ("Keysym", ord("~"), 0),
              ("Keysym", ord("x"), 1), ("Keysym", ord("x"), 0),
              ("Keysym", ord("y"), 1), ("Keysym", ord("y"), 0),
              ("Keysym", ord("z"), 1), ("Keysym", ord("z"), 0)],
             key_calls(mock), "the portal's key calls in order")
    session = mock.calls("RemoteDesktop.Start")[0]["args"][0]
    check_eq({session}, {c["args"][0] for c in mock.calls("RemoteDesktop.Notify")},
             "every key on the started session")
    check("untypable U+8A9E" not in driver.seen, "the untypable character told once")


def scenario_remote_consent_refused(env):
    mock = env.mock("--refuse-consent")
    token_file = os.path.join(env.folder, "rinkabo.portal-token")
    driver = env.driver(token_file)
    driver.send("remote")
    driver.expect("remote starting")
    driver.expect_prefix("remote refused")
    driver.command("key 17 down")
    driver.stop()
    check_eq([], key_calls(mock), "no keys after a refusal")
    check(not os.path.lexists(token_file), "no token kept")


def scenario_remote_odd_token_files_ignored(env):
    """A planted or damaged token file is neither offered nor followed."""
    mock = env.mock()
    elsewhere = os.path.join(env.folder, "elsewhere")
    with open(elsewhere, "w") as f:
        f.write("planted-token\n")
    cases = [("a link", lambda p: os.symlink(elsewhere, p)),
             ("two lines", lambda p: open(p, "w").write("one\ntwo\n")),
             ("too long", lambda p: open(p, "w").write("a" * 300)),
             ("empty", lambda p: open(p, "w").close())]
    for index, (name, make) in enumerate(cases):
        token_file = os.path.join(env.folder, f"case{index}.portal-token")
        make(token_file)
        remote_ready(env, token_file).stop()
        select = mock.calls("RemoteDesktop.SelectDevices")[index]["args"][1]
        check("restore_token" not in select, f"{name}: offered {select.get('restore_token')!r}")
        check(stat.S_ISREG(os.lstat(token_file).st_mode), f"{name}: replaced by a plain file")
        check_eq(0o600, file_mode(token_file), f"{name}: mode")
    with open(elsewhere) as f:
        check_eq("planted-token\n", f.read(), "the link's target untouched")


# ---- runner ----------------------------------------------------------------------------------

def expect_prefix(self, prefix, wait=WAIT):
    deadline = time.monotonic() + wait
    while True:
        line = self.next_line(max(0.0, deadline - time.monotonic()))
        if line is None:
            raise Failure(f"waited for [{prefix}...], the driver said {self.seen[-8:]}")
        if line.startswith("done "):
            continue
        check(line.startswith(prefix), f"expected [{prefix}...], got [{line}]")
        return line


Driver.expect_prefix = expect_prefix


class Environment:
    def __init__(self, driver_path):
        self.driver_path = driver_path
        self.folder = tempfile.mkdtemp(prefix="rinkabo-portal.")
        self.mocks = []
        self.drivers = []

    def mock(self, *flags):
        mock = Mock(*flags)
        self.mocks.append(mock)
        return mock

    def driver(self, token_file=None, timeout_ms=5000):
        token_file = token_file or os.path.join(self.folder, "rinkabo.portal-token")
        driver = Driver(self.driver_path, token_file, timeout_ms)
        self.drivers.append(driver)
        return driver

    def close(self):
        for driver in self.drivers:
            driver.stop()
        for mock in self.mocks:
            mock.stop()
        subprocess.run(["rm", "-rf", self.folder], check=False)


def run_scenarios(title, namespace, parts, make_env, describe_failure=None):
    """Runs the functions scenario_* of `namespace` whose names contain one of `parts` (all when
    none is given), each with an environment of its own from make_env; describe_failure(env)
    prints what tells why one failed. Prints the summary and returns (passed, failed)."""
    scenarios = [(name[len("scenario_"):], fn) for name, fn in namespace.items()
                 if name.startswith("scenario_")]
    passed = failed = 0
    for name, scenario in scenarios:
        if parts and not any(p in name for p in parts):
            continue
        print(f"[ RUN  ] {name}", flush=True)
        start = time.monotonic()
        env = None
        try:
            env = make_env()
            scenario(env)
            passed += 1
            print(f"[  OK  ] {name} ({time.monotonic() - start:.1f} s)", flush=True)
        except Failure as failure:
            failed += 1
            if env and describe_failure:
                describe_failure(env)
            print(f"    {failure}\n[ FAIL ] {name}", flush=True)
        finally:
            if env:
                env.close()
    print(f"{title}: {passed} passed, {failed} failed")
    return passed, failed


def main():
    driver_path = sys.argv[1]
    parts = sys.argv[2:]
    passed, failed = run_scenarios("Portal clients", globals(), parts,
                                   lambda: Environment(driver_path))
    # A name filter may pick only the program's scenarios (program_tests.py).
    return 0 if failed == 0 and (passed > 0 or parts) else 1


if __name__ == "__main__":
    sys.exit(main())
