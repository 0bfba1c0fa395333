"""A virtual X display for the desktop end-to-end tests: Xvfb (1920 x 1080 unless told) on a display
number it finds free itself, with openbox on it for the tests that need a window manager, and
optionally margins that openbox keeps free of windows, as a panel or a taskbar would."""

import ctypes
import os
import select
import signal
import subprocess
import tempfile
import time

SIZE = "1920x1080x24"
# Bounds on each step of the start; a busy machine may take seconds.
START_SECONDS = 30
# How long a request to openbox may go unanswered before it is sent again.
RESEND_SECONDS = 0.5
PR_SET_PDEATHSIG = 1

# Looked up before any fork: the child of a test with threads must not load anything.
_libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    """For Popen's preexec_fn: the child gets SIGTERM when the test ends, so no display or
    program is left behind when the test itself is killed."""
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def stop_process(process):
    """Ends `process`, killing it when it is still there after 5 s."""
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def read_output(file):
    """All that was written to `file` so far. pread leaves the offset alone, which the process
    writing there shares."""
    fd = file.fileno()
    return os.pread(fd, os.fstat(fd).st_size, 0).decode("utf-8", "replace")


def _output(process):
    return read_output(process.output)


class Display:
    """Xvfb, and openbox when `window_manager`, started with `env` on display `name`. stop()
    ends them; they also end with the test process."""

    def __init__(self, env=os.environ, window_manager=False, size=SIZE, bottom_margin=0):
        self.processes = []
        self.env = dict(env)
        self.size = size
        self.config = None
        try:
            self._start_server()
            if window_manager:
                self._start_window_manager(bottom_margin)
        except BaseException:
            self.stop()
            raise

    def _spawn(self, args, pass_fds=()):
        output = tempfile.TemporaryFile()
        process = subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL, stdout=output,
                                   stderr=subprocess.STDOUT, pass_fds=pass_fds,
                                   preexec_fn=die_with_parent)
        process.output = output
        self.processes.append(process)
        return process

    def _start_server(self):
        # Xvfb claims a number no server listens on and writes it once it takes connections:
        # tests started side by side cannot pick the same one, and none connects too early.
        readable, writable = os.pipe()
        try:
            server = self._spawn(["Xvfb", "-displayfd", str(writable), "-screen", "0", self.size,
                                  "-nolisten", "tcp", "-noreset"], pass_fds=(writable,))
        finally:
            os.close(writable)
        try:
            told = b""
            deadline = time.monotonic() + START_SECONDS
            while not told.endswith(b"\n"):
                if not select.select([readable], [], [], max(0, deadline - time.monotonic()))[0]:
                    raise RuntimeError(f"Xvfb named no display within {START_SECONDS} s; it said: "
                                       f"{_output(server)}")
                chunk = os.read(readable, 16)
                if not chunk:
                    server.wait()
                    raise RuntimeError(f"Xvfb ended with status {server.returncode} before it "
                                       f"named a display; it said: {_output(server)}")
                told += chunk
        finally:
            os.close(readable)
        self.name = f":{int(told)}"
        self.env["DISPLAY"] = self.name

    def _write_config(self, bottom_margin):
        """An openbox configuration whose work area leaves `bottom_margin` pixels free at the
        bottom; openbox announces it in _NET_WORKAREA."""
        self.config = tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False)
        self.config.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                          '<openbox_config xmlns="http://openbox.org/3.4/rc">\n'
                          f'  <margins><top>0</top><bottom>{bottom_margin}</bottom>'
                          '<left>0</left><right>0</right></margins>\n'
                          '</openbox_config>\n')
        self.config.close()
        return self.config.name

    def _start_window_manager(self, bottom_margin=0):
        # openbox names itself on the display before its event loop runs, and what reaches it in
        # between can stay in a queue of its own until a later event wakes the loop: a window
        # mapped then is never managed, and SDL waits for ever for it to show. So the program
        # starts only once openbox has answered requests: showing the desktop turned on, then
        # off again.
        args = ["openbox", "--sm-disable"]
        if bottom_margin:
            args += ["--config-file", self._write_config(bottom_margin)]
        openbox = self._spawn(args)
        deadline = time.monotonic() + START_SECONDS
        for mode in ("on", "off"):
            self._until_answered(openbox, mode, deadline)

    def _until_answered(self, openbox, mode, deadline):
        """Asks openbox to turn showing the desktop `mode`, again each time the answer is late:
        a request may wait in that queue too, and the next one wakes the loop."""
        answer = f'"showing the desktop" mode: {mode.upper()}'.encode()
        while True:
            subprocess.run(["wmctrl", "-k", mode], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=START_SECONDS)
            resend = time.monotonic() + RESEND_SECONDS
            while time.monotonic() < resend:
                probe = subprocess.run(["wmctrl", "-m"], env=self.env, stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, timeout=START_SECONDS)
                if b"Openbox" in probe.stdout and answer in probe.stdout:
                    return
                if openbox.poll() is not None:
                    raise RuntimeError(f"openbox ended at start: {_output(openbox)}")
                if time.monotonic() > deadline:
                    raise RuntimeError(f"openbox did not answer on the display within "
                                       f"{START_SECONDS} s\n{self.describe()}")
                time.sleep(0.05)

    def describe(self):
        """The display's windows, those the window manager manages and what the server and the
        window manager said: for the message of a failed wait."""
        parts = []
        for args in (["xwininfo", "-root", "-tree"], ["wmctrl", "-l", "-p"]):
            try:
                shown = subprocess.run(args, env=self.env, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, timeout=10).stdout
                text = shown.decode("utf-8", "replace").strip()
            except subprocess.TimeoutExpired:
                text = "(no answer within 10 s)"
            parts.append(f"$ {' '.join(args)}\n{text}")
        for process in self.processes:
            parts.append(f"{process.args[0]} said:\n{_output(process).strip()}")
        return "\n".join(parts)

    def stop(self):
        """Ends the window manager, then the server."""
        while self.processes:
            process = self.processes.pop()
            stop_process(process)
            process.output.close()
        if self.config:
            os.unlink(self.config.name)
            self.config = None
