"""A file held open without sharing by a second Windows process, as sync tools, editors and
virus scanners hold one: the update road's stand-in main program (/LOCK), started under
Wine beside the program under test. Used as a context: it holds the file from the start of
the block (holding tells whether it took it) until release or the block's end."""
import os
import subprocess
import time

from time_factor import scaled


def _win_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class HeldFile:
    def __init__(self, h, path):
        self.h = h
        self.path = path
        self.log = path + ".holder.log"
        self.proc = None
        self.holding = False

    def _read_log(self):
        try:
            with open(self.log, "rb") as handle:
                return handle.read().decode("ascii", "replace").split()
        except OSError:
            return []

    def __enter__(self):
        for name in (self.log, self.log + ".release"):
            if os.path.exists(name):
                os.remove(name)
        env = dict(self.h.env, MELVORA_ROAD_LOG=_win_path(self.log))
        # The holder waits for the release file, however long the scenario takes to get there.
        self.proc = subprocess.Popen([self.h.wine, self.h.file_holder, "/LOCK", _win_path(self.path),
                                      str(int(scaled(300) * 1000))], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.time() + scaled(30)
        while time.time() < end and self.proc.poll() is None:
            words = self._read_log()
            if "lock" in words or "nolock" in words:
                break
            time.sleep(0.1)
        self.holding = "lock" in self._read_log()
        return self

    def release(self):
        """Lets the file go; True when the holder has ended (and so closed the file)."""
        if self.proc is None:
            return True
        with open(self.log + ".release", "wb"):
            pass
        try:
            self.proc.wait(timeout=scaled(30))
            ended = True
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            ended = False
        self.proc = None
        self.holding = False
        for name in (self.log, self.log + ".release"):
            if os.path.exists(name):
                os.remove(name)
        return ended

    def __exit__(self, *exc):
        self.release()
        return False
