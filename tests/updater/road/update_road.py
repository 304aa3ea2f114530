#!/usr/bin/env python3
"""The update road end to end under Wine: a loopback HTTP server of the test serves
the package, a Windows-side launcher starts Update.exe exactly as the main program
does while a fake main program runs, and this script checks the program folder and
the fake program's log afterwards, for a good package and for each failure mode.
Every wait is bounded, and no program of a case runs on beside the next case."""

import argparse
import http.server
import os
import shutil
import struct
import subprocess
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
import leftovers  # noqa: E402
import reruns  # noqa: E402
from time_factor import scaled  # noqa: E402

# The launcher bounds its own waits (about 85 s in all); this one is for the launcher itself.
# Every bound here but the settling (which leftovers stretches) is stretched by the time factor.
LAUNCH_LIMIT = scaled(120)
# The locker takes its file, and the program started again by the updater ends, in a few seconds.
LOCK_LIMIT = scaled(20)
RESTART_LIMIT = scaled(20)
# The programs of a case that has not timed out end by themselves within this.
SETTLE_LIMIT = 10


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def chunked(data):
    chunks = [data[i:i + 100000] for i in range(0, len(data), 100000)]
    out = struct.pack("<I", len(chunks))
    for chunk in chunks:
        packed = zlib.compress(chunk)
        out += struct.pack("<II", len(chunk), len(packed)) + packed
    return out


def pack(entries, compressed=True):
    out = b"SRES" + struct.pack("<I", 1 if compressed else 0)
    for name, data in entries:
        stored = chunked(data) if compressed else data
        out += struct.pack("<I", len(stored)) + name.encode("cp1252") + b"\0" + stored
    return out + struct.pack("<I", 0xFFFFFFFF)


def crc(data):
    return zlib.crc32(data) & 0xFFFFFFFF


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    routes = {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        route = self.server.routes.get(self.path.split("?")[0])
        if route is None:
            self.send_error(404)
            return
        mode, body = route
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if mode != "nolength":
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            if mode == "short":
                self.wfile.write(body[: len(body) // 2])
            elif mode == "slow":
                step = max(1, len(body) // 25)
                for start in range(0, len(body), step):
                    self.wfile.write(body[start:start + step])
                    self.wfile.flush()
                    time.sleep(0.06)
            else:
                self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass


def snapshot(folder):
    files = {}
    for root, dirs, names in os.walk(folder):
        relative = os.path.relpath(root, folder)
        for name in dirs:
            files[os.path.normpath(os.path.join(relative, name)) + "/"] = b""
        for name in names:
            with open(os.path.join(root, name), "rb") as handle:
                files[os.path.normpath(os.path.join(relative, name))] = handle.read()
    return files


def read_log(path):
    if not os.path.exists(path):
        return []
    with open(path, "r") as handle:
        return [line.split() for line in handle.read().splitlines() if line.strip()]


def wait_log(log, seconds, done):
    """Waits until done(the log's lines) holds, at most seconds; whether it did."""
    deadline = time.time() + seconds
    while not done(read_log(log)):
        if time.time() >= deadline:
            return False
        time.sleep(0.1)
    return True


def launch(args, root, command, environment):
    """Runs the launcher; its output, and the Wine messages of every program it starts, go
    to files of the case's folder. Not to pipes: the desktop process that Wine starts with
    the first window of a session inherits the output handles of the program that started
    it and keeps them open for as long as the desktop has a program, the locker of this
    script among them, so a reader of those pipes would wait for ever."""
    output = os.path.join(root, "launcher.log")
    with open(output, "wb") as out, open(os.path.join(root, "launcher-wine.log"), "wb") as errors:
        process = subprocess.Popen([args.wine_run, args.launcher] + command, env=environment,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=errors)
        try:
            process.wait(timeout=LAUNCH_LIMIT)
            timed_out = False
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            timed_out = True
    with open(output, "rb") as handle:
        return handle.read().decode("cp1252", "replace"), timed_out


def run_case(args, case, index, root, base, old_main, updater, new_files):
    """Runs one case in its own folder under root; the problems it found."""
    name, path, checksum, succeeds, locks, form = case
    folder = os.path.join(root, "Melvora Program %d" % index)
    os.makedirs(folder)
    for file_name, data in [("melvora.exe", old_main), ("Update.exe", updater), ("a.dll", b"old a"),
                            ("Readme.txt", b"old readme"), ("keep.ini", b"[settings]\r\n")]:
        with open(os.path.join(folder, file_name), "wb") as handle:
            handle.write(data)
    log = os.path.join(root, "road.log")
    environment = dict(os.environ, MELVORA_ROAD_LOG=wine_path(log))
    before = snapshot(folder)
    problems = []
    locker = None
    stdout, report, timed_out = "", {}, False
    try:
        if locks:
            locker_folder = os.path.join(root, "locker")
            os.makedirs(locker_folder)
            shutil.copy(args.fake_main, os.path.join(locker_folder, "locker.exe"))
            with open(os.path.join(root, "locker-wine.log"), "wb") as errors:
                locker = subprocess.Popen([args.wine_run, os.path.join(locker_folder, "locker.exe"), "/LOCK",
                                           wine_path(os.path.join(folder, "Readme.txt")), "120000"],
                                          env=environment, stdin=subprocess.DEVNULL, stdout=errors, stderr=errors)
            if not wait_log(log, LOCK_LIMIT, lambda lines: any(line[0] in ("lock", "nolock") for line in lines)):
                problems.append("the locker did not take the file within %d s" % LOCK_LIMIT)
            elif not any(line[0] == "lock" for line in read_log(log)):
                problems.append("the locker could not take the file")
        stdout, timed_out = launch(args, root, [wine_path(folder) + "\\", str(checksum), base + path, "1500"] +
                                   (["bare"] if form == "bare" else []), environment)
        report = dict(line.split("=", 1) for line in stdout.splitlines() if "=" in line)
        if timed_out:
            problems.append("the launcher did not end within %d s; the road's log: %r" % (LAUNCH_LIMIT, read_log(log)))
        else:
            # The program started again by the updater runs briefly and writes its end.
            wait_log(log, RESTART_LIMIT, lambda lines: sum(1 for line in lines if line[0] == "end") >= 2)
    finally:
        if locker is not None:
            open(log + ".release", "wb").close()
            try:
                locker.wait(timeout=scaled(30))
            except subprocess.TimeoutExpired:
                problems.append("the locker did not end within %d s of its release" % scaled(30))
        # What still runs now did not end by itself, and none of it may run beside the next
        # case; after a launcher that timed out nothing is waited for.
        problems += ["still running after the case, " + line
                     for line in leftovers.end_after(0 if timed_out else SETTLE_LIMIT, folders=[root])]
        if locker is not None and locker.poll() is None:
            locker.wait()
    # The folder reaches the update program as the main program writes it: its trailing
    # backslash doubled before the closing quote, or bare in the older form.
    folder_text = '"%s\\%s"' % (wine_path(folder), "" if form == "bare" else "\\")
    if not timed_out and folder_text + " " not in report.get("parameters", ""):
        problems.append("the folder was not given as %s: %r" % (folder_text, report.get("parameters")))
    if "timeout" in report:
        problems.append("the launcher ended programs that outlived their waits: %s" % report["timeout"])
    lines = [line for line in read_log(log) if line[0] in ("start", "end")]
    after = snapshot(folder)
    expected_result = "done" if succeeds else "failed"
    if report.get("result") != expected_result:
        problems.append("result %r, expected %s (the launcher's output: %r)" %
                        (report.get("result"), expected_result, stdout))
    # The updater's window appears only once the main program (held 1.5 s) has ended.
    if int(report.get("appeared_ms", "0")) < 900:
        problems.append("window after %s ms: it did not wait for the main program" % report.get("appeared_ms"))
    old_size, new_size = str(len(old_main)), str(len(dict(new_files)["melvora.exe"]))
    restarted = new_size if succeeds else old_size
    expected_lines = [["start", old_size], ["end", old_size], ["start", restarted], ["end", restarted]]
    if lines != expected_lines:
        problems.append("log %r, expected %r" % (lines, expected_lines))
    if succeeds:
        expected = dict(before)
        for file_name, data in new_files:
            expected[file_name.replace("\\", "/")] = data
        expected["sub folder/"] = b""
        if after != expected:
            changed = sorted(k for k in set(after) | set(expected) if after.get(k) != expected.get(k))
            problems.append("folder after update differs: %s" % changed)
    else:
        if after != before:
            changed = sorted(k for k in set(after) | set(before) if after.get(k) != before.get(k))
            problems.append("folder changed by a failed update: %s" % changed)
        if locks and int(report.get("items", "0")) < 1:
            problems.append("no failed path listed for the locked file")
    if name == "slow body":
        positions = [int(p) for p in report.get("positions", "").split(",") if p]
        if not any(0 < p < 1000 for p in positions):
            problems.append("the bar never moved: %r" % positions)
    if name == "no length":
        positions = [int(p) for p in report.get("positions", "").split(",") if p]
        if any(p != 0 for p in positions):
            problems.append("an unknown length moved the bar: %r" % positions)
    if os.path.exists(os.path.join(os.path.dirname(folder), "outside.dll")):
        problems.append("a hostile entry escaped the folder")
    return problems


def run_reported(args, case, index, root, fixture):
    """Runs the case and prints its problems; the folder of a run that failed stays, its
    problems written beside its logs, the folder of one that passed goes."""
    problems = run_case(args, case, index, root, *fixture)
    print("%-14s %s" % (case[0], "ok" if not problems else "FAILED"), flush=True)
    for problem in problems:
        print("    " + problem, flush=True)
    if problems:
        with open(os.path.join(root, "problems.txt"), "w") as handle:
            handle.write("\n".join(problems) + "\n")
    else:
        shutil.rmtree(root, ignore_errors=True)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--updater", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--fake-main", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--only", default="")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    with open(args.fake_main, "rb") as handle:
        old_main = handle.read()
    with open(args.updater, "rb") as handle:
        updater = handle.read()
    # The new version differs in size, so the log tells which one ran.
    new_main = old_main + b"NEW VERSION " * 400
    new_files = [
        ("melvora.exe", new_main),
        ("a.dll", os.urandom(150000) + b"new a"),
        ("sub folder\\b.dat", b"b" * 250000),
        ("Readme.txt", b"new readme"),
    ]
    good = pack(new_files)
    not_a_pack = b"<html><body>Not a package</body></html>" * 10
    hostile = pack([("melvora.exe", new_main), ("..\\outside.dll", b"escape")])

    server = Server(("127.0.0.1", 0), Handler)
    server.routes = {
        "/good.bin": ("plain", good),
        "/nolength.bin": ("nolength", good),
        "/slow.bin": ("slow", good),
        "/short.bin": ("short", good),
        "/notpack.bin": ("plain", not_a_pack),
        "/hostile.bin": ("plain", hostile),
    }
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]

    # name, path, checksum, succeeds, locks a file, the form of the parameters: "built" as
    # the main program writes them, "bare" as older main programs did (the folder's trailing
    # backslash not doubled), which the update program still reads
    cases = [
        ("good", "/good.bin", crc(good), True, False, "built"),
        ("good, bare", "/good.bin", crc(good), True, False, "bare"),
        ("no length", "/nolength.bin", crc(good), True, False, "built"),
        ("slow body", "/slow.bin", crc(good), True, False, "built"),
        ("wrong crc", "/good.bin", crc(good) ^ 0x80000000, False, False, "built"),
        ("short body", "/short.bin", crc(good), False, False, "built"),
        ("404", "/missing.bin", crc(good), False, False, "built"),
        ("not a pack", "/notpack.bin", crc(not_a_pack), False, False, "built"),
        ("hostile names", "/hostile.bin", crc(hostile), False, False, "built"),
        ("locked file", "/good.bin", crc(good), False, True, "built"),
    ]
    failures = []
    for index, case in enumerate(cases):
        name = case[0]
        if args.only and args.only != name:
            continue
        fixture = (base, old_main, updater, new_files)
        first_root = os.path.join(args.work, "case%d" % index)
        first = run_reported(args, case, index, first_root, fixture)
        if not first:
            continue
        # A case that fails runs once more from its start and only its second run counts;
        # the first run goes on the list of reruns that the test run prints at its end.
        print("%-14s failed; running it once more (the first run's folder stays: %s)" % (name, first_root),
              flush=True)
        second = run_reported(args, case, index, os.path.join(args.work, "case%d-again" % index), fixture)
        more = " (and %d more)" % (len(first) - 1) if len(first) > 1 else ""
        reruns.record("updater_road", name, not second, first[0] + more, first_root)
        failures.extend(second)
    server.shutdown()
    if not os.listdir(args.work):
        os.rmdir(args.work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
