"""The environment variables the programs read for a test instead of a user (the seams):
answers to their questions and pickers, a file to log the shutdown in, the splash's hold
and the start-up phases' file. The harness clears every one of them from the environment
its programs start in, so that one set outside reaches no scenario; a scenario that uses
a seam sets it itself."""
import os
import re

SEAMS = ("MELVORA_UPDATE_ANSWER", "MELVORA_LIBRARY_ANSWER", "MELVORA_LIBRARY_PICK", "MELVORA_CONFIRM_ANSWER",
         "MELVORA_SHUTDOWN_LOG", "MELVORA_SPLASH_HOLD", "MELVORA_STARTUP_PHASES")
# The seams that name a file the program writes.
FILE_SEAMS = ("MELVORA_SHUTDOWN_LOG", "MELVORA_STARTUP_PHASES")
# The folders of the programs' and their library's sources.
PROGRAM_SOURCES = ("app", "updater", "lib")
_READ = re.compile(rb'(?:GetEnvironmentVariable[AW]?|getenv|_wgetenv)\s*\(\s*L?"(MELVORA_[A-Z0-9_]+)"')


def cleared(env):
    """A copy of env without any seam."""
    return {name: value for name, value in env.items() if name not in SEAMS}


def read_by_programs(source):
    """The MELVORA_ variables the programs' sources under source read, as a sorted list."""
    names = set()
    for folder in PROGRAM_SOURCES:
        for root, _, files in os.walk(os.path.join(source, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(root, name), "rb") as handle:
                        names.update(m.decode() for m in _READ.findall(handle.read()))
    return sorted(names)
