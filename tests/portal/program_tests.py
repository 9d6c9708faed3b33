#!/usr/bin/python3
"""The whole program in a headless weston (no data-control, no virtual keyboard) with DISPLAY
unset, its keys and clipboard through mock_portal.py on the private session bus this runs in
(run_portal_tests.sh starts one). Usage: program_tests.py BUILD_DIR [NAME_PART...]"""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

import portal_tests as base
from portal_tests import Failure, check, check_eq

WAIT = 15.0
CTRL, ENTER = 29, 28


def wait_for(what, probe, wait=WAIT):
    deadline = time.monotonic() + wait
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"waited {wait:.0f} s for {what}")
        time.sleep(0.05)


class Session:
    """A headless weston of the scenario's own and the program started in it."""

    def __init__(self, build):
        self.build = build
        self.folder = tempfile.mkdtemp(prefix="rinkabo-portal-program.")
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.config = os.path.join(self.folder, "config")
        self.mocks = []
        self.programs = []
        self.logs = []
        self.weston = subprocess.Popen(
            ["weston", "-B", "headless-backend.so", "-S", "wayland-rinkabo", "--idle-time=0"],
            env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime),
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.folder, "weston.log"), "w"))
        socket = os.path.join(self.runtime, "wayland-rinkabo")
        wait_for("weston's socket", lambda: os.path.exists(socket) or self.weston.poll() is not None)
        check(self.weston.poll() is None, "weston ended at its start")
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET")}
        self.env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="wayland-rinkabo",
                        XDG_SESSION_TYPE="wayland", XDG_CONFIG_HOME=self.config, HOME=self.folder,
                        RINKABO_TIP_LOG=os.path.join(self.folder, "tips.log"))

    def mock(self, *flags):
        mock = base.Mock(*flags)
        self.mocks.append(mock)
        return mock

    @property
    def token_file(self):
        return os.path.join(self.config, "rinkabo", "rinkabo.portal-token")

    def start(self, settings, *lines):
        """`settings`: NAME=VALUE lines of the settings file; None: no settings folder yet."""
        if settings is not None:
            os.makedirs(os.path.join(self.config, "rinkabo"), exist_ok=True)
            with open(os.path.join(self.config, "rinkabo", "rinkabo.ini"), "w") as f:
                f.write("[Rinkabo]\r\n" + "".join(f"{s}\r\n" for s in settings))
        list_file = os.path.join(self.folder, "list.txt")
        with open(list_file, "w") as f:
            f.write("".join(f"{line}\n" for line in lines))
        log = os.path.join(self.folder, f"rinkabo{len(self.programs)}.log")
        self.logs.append(log)
        self.programs.append(subprocess.Popen(
            [os.path.join(self.build, "rinkabo"), list_file], env=self.env,
            stdout=subprocess.DEVNULL, stderr=open(log, "w")))
        wait_for(f"the list imported ({lines[0]})", lambda: self.last_tip().startswith("1/"))

    def last_tip(self):
        try:
            with open(self.env["RINKABO_TIP_LOG"], encoding="utf-8") as f:
                tips = f.read().splitlines()
            return tips[-1] if tips else ""
        except FileNotFoundError:
            return ""

    def said(self, text):
        """How often the newest program's stderr says `text`."""
        with open(self.logs[-1], encoding="utf-8", errors="replace") as f:
            return f.read().count(text)

    def action(self, name):
        result = subprocess.run([os.path.join(self.build, "rinkabo"), "--action", name],
                                env=self.env, capture_output=True, timeout=WAIT)
        check_eq(0, result.returncode, f"--action {name}: {result.stderr!r}")

    def stop_program(self):
        program = self.programs[-1]
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()

    def close(self):
        for program in self.programs:
            if program.poll() is None:
                program.kill()
                program.wait()
        for mock in self.mocks:
            mock.stop()
        self.weston.terminate()
        self.weston.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def key_calls(mock):
    """(by, code, state) of each key call, by "code" or "sym"."""
    return [("code" if "Keycode" in c["method"] else "sym", c["args"][2], c["args"][3])
            for c in mock.calls("RemoteDesktop.Notify")]


def left_down(calls):
    down = set()
    for by, code, state in calls:
        (down.add if state else down.discard)((by, code))
    return down


def reads(mock):
    return [c["args"][1] for c in mock.calls("Clipboard.Read")]


def ready(mock, starts=1):
    """The session started `starts` times and the clipboard offered on the newest."""
    def probe():
        started = mock.calls("RemoteDesktop.Start")
        if len(started) < starts:
            return False
        session = started[-1]["args"][0]
        return any(c["args"][0] == session for c in mock.calls("Clipboard.SetSelection"))
    wait_for("the remote-control session and its clipboard", probe)


def typed(by_keysym):
    """The key calls of characters typed by keysym: a press and a release each."""
    calls = []
    for c in by_keysym:
        calls += [("sym", ord(c), 1), ("sym", ord(c), 0)]
    return calls


CTRL_V = [("code", CTRL, 1), ("sym", ord("v"), 1), ("sym", ord("v"), 0), ("code", CTRL, 0)]


def scenario_program_paste_keys_and_line_through_the_portal(env):
    mock = env.mock()
    env.start(["PasteMode=0", "PasteReturn=1"], "one", "two")
    ready(mock)
    clipboard = mock.calls("Clipboard.RequestClipboard")
    check_eq(1, len(clipboard), "the clipboard asked for with the session")
    offered = mock.calls("Clipboard.SetSelection")[-1]["args"][1]["mime_types"]
    check_eq(["text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING",
              "x-kde-passwordManagerHint"], offered, "the types offered")
    check_eq(1, env.said("デスクトップのリモート操作を通して送ります"), "the start message says how")
    check_eq(1, env.said("クリップボード: デスクトップのリモート操作を通して"),
             "the start message says the clipboard's way")
    env.action("paste")
    wait_for("Enter after the paste", lambda: ("code", ENTER, 0) in key_calls(mock))
    check_eq(CTRL_V + [("code", ENTER, 1), ("code", ENTER, 0)], key_calls(mock),
             "the paste keys and Enter, each pressed and released")
    check_eq(set(), left_down(key_calls(mock)), "no key left down")
    check_eq(["one"], reads(mock), "the line read through the portal's clipboard")
    done = mock.calls("Clipboard.SelectionWriteDone")
    check_eq([True], [c["args"][2] for c in done], "the transfer reported done")
    wait_for("the list stepped on", lambda: env.last_tip().startswith("2/2"))


def scenario_program_consent_asked_once_token_kept(env):
    mock = env.mock()
    # A first start: the settings' folder is made for the token.
    env.start(None, "one")
    ready(mock)
    env.stop_program()
    check_eq(0o600, stat.S_IMODE(os.lstat(env.token_file).st_mode), "the token file's mode")
    with open(env.token_file) as f:
        kept = f.read().strip()
    env.start([], "one")
    ready(mock, starts=2)
    select = mock.calls("RemoteDesktop.SelectDevices")
    check("restore_token" not in select[0]["args"][1], "no token at the first start")
    check_eq(kept, select[1]["args"][1].get("restore_token"), "the kept token offered")
    check_eq([True, False], [c["consent"] for c in mock.calls("RemoteDesktop.Start")],
             "the user asked once")


def scenario_program_untypable_characters_pasted_told_once(env):
    mock = env.mock()
    env.start(["TypeText=1", "PasteReturn=0"], "ab日本c", "x語y", "end")
    ready(mock)
    env.action("paste")
    wait_for("c typed after the pasted run", lambda: ("sym", ord("c"), 0) in key_calls(mock))
    check_eq(typed("ab") + CTRL_V + typed("c"), key_calls(mock), "typed keys and one paste")
    check_eq(["日本"], reads(mock), "the untypable run pasted")
    # The clipboard gets the list's entry back once the typing is over (it stepped at the press).
    run_read = [i for i, c in enumerate(mock.calls()) if c["method"] == "Clipboard.Read"][0]
    wait_for("the clipboard given back", lambda: any(
        c["method"] == "Clipboard.SetSelection" for c in mock.calls()[run_read:]))
    mock.control.PasteNow()
    wait_for("a paste of what the clipboard holds", lambda: len(reads(mock)) == 2)
    check_eq(["日本", "x語y"], reads(mock), "the list's entry back on the clipboard")
    env.action("paste")
    wait_for("y typed", lambda: ("sym", ord("y"), 0) in key_calls(mock))
    check_eq(["日本", "x語y", "語"], reads(mock), "the second run pasted")
    check_eq(set(), left_down(key_calls(mock)), "no key left down")
    wait_for("the user told", lambda: env.said("入力できない文字があったため"))
    time.sleep(0.5)  # a second message would come from the same loop
    check_eq(1, env.said("入力できない文字があったため"), "told once")


def scenario_program_refused_consent_sends_nothing_and_says_what_to_do(env):
    mock = env.mock("--refuse-consent")
    env.start([], "one", "two")
    wait_for("the refusal told", lambda: env.said("リモート操作が許可されなかった"))
    check_eq(1, env.said("起動し直し"), "what to do")
    env.action("paste")
    wait_for("the list stepped on", lambda: env.last_tip().startswith("2/2"))
    check_eq([], key_calls(mock), "no key sent")
    check_eq(1, env.said("リモート操作が許可されなかった"), "told once")


def scenario_program_keys_before_the_consent_are_not_sent_and_told_once(env):
    mock = env.mock("--consent-after", "3")
    env.start(["PasteReturn=1"], "one", "two", "three")
    wait_for("the question asked", lambda: mock.calls("RemoteDesktop.Start"))
    env.action("paste")
    wait_for("the user told", lambda: env.said("まだ許可されていない"))
    env.action("paste")
    wait_for("both presses stepped the list", lambda: env.last_tip().startswith("3/3"))
    check_eq(1, env.said("まだ許可されていない"), "told once")
    check_eq([], key_calls(mock), "no key before the consent")
    wait_for("the consent", lambda: mock.calls("RemoteDesktop.Consented"))
    ready(mock)
    env.action("back")
    wait_for("back", lambda: env.last_tip().startswith("2/3"))
    env.action("paste")
    wait_for("Enter after the paste", lambda: ("code", ENTER, 0) in key_calls(mock))
    check_eq(CTRL_V + [("code", ENTER, 1), ("code", ENTER, 0)], key_calls(mock),
             "the keys once granted")
    check_eq(["two"], reads(mock), "the line pasted once granted")


def show_program_output(env):
    if env.logs:
        with open(env.logs[-1], encoding="utf-8", errors="replace") as f:
            print("    the program said:\n      " + "      ".join(f.readlines()[:12]))


def main():
    build = os.path.abspath(sys.argv[1])
    _, failed = base.run_scenarios("The program on the portal", globals(), sys.argv[2:],
                                   lambda: Session(build), show_program_output)
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
