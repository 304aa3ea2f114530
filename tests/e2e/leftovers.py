"""The processes of a test case that still run, and their end. Wine shows a Windows
program's command line as the process's own, its paths as host paths or as drive
"Z:" paths: a process belongs to a case when its command line names a file of the
case's folder or one of the case's programs."""
import os
import signal
import time


def _normal(text):
    """A command line with every path in host form, lower case."""
    return text.replace("\\", "/").lower().replace("z:/", "/")


def _ancestors():
    pids, pid = set(), os.getpid()
    while pid > 1 and pid not in pids:
        pids.add(pid)
        try:
            with open("/proc/%d/stat" % pid) as handle:
                pid = int(handle.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            break
    return pids


def running(folders=(), programs=()):
    """{pid: command line} of the processes that run a file inside one of the folders or
    name one of them, or run one of the programs; this script and its parents aside."""
    wanted = [_normal(os.path.abspath(folder)).rstrip("/") + "/" for folder in folders]
    wanted += [_normal(os.path.abspath(program)) for program in programs]
    skip = _ancestors()
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) in skip:
            continue
        try:
            with open("/proc/%s/cmdline" % name, "rb") as handle:
                raw = handle.read()
        except OSError:
            continue
        # An ended process that is not yet waited for has no command line left.
        line = raw.replace(b"\0", b" ").decode("utf-8", "replace").strip()
        if line and any(path in _normal(line) for path in wanted):
            found[int(name)] = line
    return found


def end_after(grace, folders=(), programs=()):
    """Waits up to grace seconds for the processes of running() to end by themselves and
    ends those that do not; one line for each of them, which says whether that worked."""
    deadline = time.time() + grace
    found = running(folders, programs)
    while found and time.time() < deadline:
        time.sleep(0.2)
        found = running(folders, programs)
    left = end(found) if found else {}
    return ["%s: %s" % ("could not be ended" if pid in left else "ended", line) for pid, line in sorted(found.items())]


def end(found, seconds=10):
    """Ends the processes of running() and waits for them to go; what is left then."""
    for pid in found:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    deadline = time.time() + seconds
    left = dict(found)
    while left and time.time() < deadline:
        time.sleep(0.1)
        left = {pid: line for pid, line in left.items() if _alive(pid, line)}
    return left


def _alive(pid, line):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as handle:
            return handle.read().replace(b"\0", b" ").decode("utf-8", "replace").strip() == line
    except OSError:
        return False
