"""A virtual X display for the desktop end-to-end tests: Xvfb of 1920 x 1080 on a display number
nobody uses, with openbox on it for the tests that need a window manager."""

import ctypes
import os
import signal
import subprocess
import tempfile
import time

SIZE = "1920x1080x24"
NUMBERS = range(90, 300)
START_SECONDS = 10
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


def _output(process):
    process.output.seek(0)
    return process.output.read().decode("utf-8", "replace")


def _lock_holder(number):
    try:
        with open(f"/tmp/.X{number}-lock") as file:
            return int(file.read())
    except (OSError, ValueError):
        return None


class Display:
    """Xvfb, and openbox when `window_manager`, started with `env` on display `name`. stop()
    ends them; they also end with the test process."""

    def __init__(self, env=os.environ, window_manager=False):
        self.processes = []
        try:
            self._start_server(env)
            if window_manager:
                self._start_window_manager()
        except BaseException:
            self.stop()
            raise

    def _spawn(self, args):
        output = tempfile.TemporaryFile()
        process = subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL, stdout=output,
                                   stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        process.output = output
        self.processes.append(process)
        return process

    def _start_server(self, env):
        said = ""
        for number in NUMBERS:
            if (os.path.exists(f"/tmp/.X{number}-lock") or
                    os.path.exists(f"/tmp/.X11-unix/X{number}")):
                continue
            self.name = f":{number}"
            self.env = dict(env, DISPLAY=self.name)
            server = self._spawn(["Xvfb", self.name, "-screen", "0", SIZE, "-nolisten", "tcp",
                                  "-noreset"])
            if self._serving(server, number):
                return
            # Another test took this number between the check and the start; our server found
            # its lock and ended.
            said = _output(server)
            self.processes.remove(server)
            server.output.close()
        raise RuntimeError(f"no free X display number from {NUMBERS[0]} to {NUMBERS[-1]}; "
                           f"the last Xvfb said: {said}")

    @staticmethod
    def _serving(server, number):
        # The socket may be a rival's; the lock file names the server that won the number.
        socket = f"/tmp/.X11-unix/X{number}"
        deadline = time.monotonic() + START_SECONDS
        while server.poll() is None:
            if os.path.exists(socket) and _lock_holder(number) == server.pid:
                return True
            if time.monotonic() > deadline:
                raise RuntimeError(f"Xvfb :{number} made no socket within {START_SECONDS} s: "
                                   f"{_output(server)}")
            time.sleep(0.02)
        return False

    def _start_window_manager(self):
        openbox = self._spawn(["openbox", "--sm-disable"])
        deadline = time.monotonic() + START_SECONDS
        while True:
            probe = subprocess.run(["wmctrl", "-m"], env=self.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, timeout=START_SECONDS)
            if probe.returncode == 0 and b"Openbox" in probe.stdout:
                return
            if openbox.poll() is not None:
                raise RuntimeError(f"openbox ended at start: {_output(openbox)}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"openbox did not take the display within {START_SECONDS} s")
            time.sleep(0.05)

    def stop(self):
        """Ends the window manager, then the server."""
        while self.processes:
            process = self.processes.pop()
            stop_process(process)
            process.output.close()
