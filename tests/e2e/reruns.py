"""The cases that failed and passed when run once more. A second run that passes must
not hide the first one's failure: each such case adds one line to a list in the build
folder (MELVORA_BUILD_DIR, set for the tests by tools/in-display), which tools/test
empties before the tests and prints after them."""
import os

LIST = "test-reruns.txt"


def record(group, case, second_passed, reason, log):
    """One line: the test, the case, how its second run ended, why its first run failed
    and where that run's log is."""
    build = os.environ.get("MELVORA_BUILD_DIR")
    if not build or not os.path.isdir(build):
        return
    reason = " ".join(reason.split()) or "no reason written"
    if len(reason) > 300:
        reason = reason[:297] + "..."
    with open(os.path.join(build, LIST), "a") as handle:
        handle.write("%s: %s: %s; the first run: %s (its log: %s)\n" % (
            group, case, "passed the second time" if second_passed else "FAILED the second time too", reason, log))
