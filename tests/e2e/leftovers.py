"""The processes of a test case that still run, and their end. Wine shows a Windows
program's command line as the process's own, its paths as host paths or as drive
"Z:" paths: a process belongs to a case when its command line names a file of the
case's folder or one of the case's programs, and it runs in the case's Wine session
and display. Another run of the same build (a second checkout, a run by hand beside
the test run) names the same files but runs in a prefix or on a display of its own:
its processes are never counted or ended here. Every Wine process, also one a Windows
program started, carries WINEPREFIX and DISPLAY in its environment."""
import os
import signal
import time

from time_factor import scaled


def _normal(text):
    """A command line with every path in host form, lower case."""
    return text.replace("\\", "/").lower().replace("z:/", "/")


# What tells one run's Wine processes from another's.
SESSION = ("WINEPREFIX", "DISPLAY")


def _session(env):
    """The values of SESSION in an environment; a missing prefix is Wine's default one."""
    values = {name: env.get(name, "") for name in SESSION}
    values["WINEPREFIX"] = os.path.normpath(values["WINEPREFIX"] or os.path.join(env.get("HOME", "/"), ".wine"))
    return values


def _environment(pid):
    """The environment a process started with; None when it cannot be read."""
    try:
        with open("/proc/%s/environ" % pid, "rb") as handle:
            raw = handle.read()
    except OSError:
        return None
    return dict(item.decode("utf-8", "replace").partition("=")[::2] for item in raw.split(b"\0") if b"=" in item)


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


def running(folders=(), programs=(), env=None):
    """{pid: command line} of the processes that run a file inside one of the folders or
    name one of them, or run one of the programs, in the Wine session and display of
    the environment env (this process's when None); this script and its parents aside."""
    session = _session(os.environ if env is None else env)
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
        if not line or not any(path in _normal(line) for path in wanted):
            continue
        # One whose environment cannot be read cannot be told to be this run's.
        environment = _environment(name)
        if environment is not None and _session(environment) == session:
            found[int(name)] = line
    return found


def end_after(grace, folders=(), programs=(), env=None):
    """Waits up to grace seconds (stretched by the time factor) for the processes of running()
    to end by themselves and ends those that do not; one line for each of them, which says
    whether that worked."""
    deadline = time.time() + scaled(grace)
    found = running(folders, programs, env)
    while found and time.time() < deadline:
        time.sleep(0.2)
        found = running(folders, programs, env)
    left = end(found) if found else {}
    return ["%s: %s" % ("could not be ended" if pid in left else "ended", line) for pid, line in sorted(found.items())]


def end(found, seconds=10):
    """Ends the processes of running() and waits for them to go (at most seconds, stretched by the
    time factor); what is left then."""
    for pid in found:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    deadline = time.time() + scaled(seconds)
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
