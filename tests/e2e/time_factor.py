"""The bounds of the scripts' own waits (for a program, a window, a file or a condition),
stretched where the machine runs everything many times slower than usual: an emulated one
sets MELVORA_TIME_FACTOR to the factor by which its runner stretches CTest's limits. The
Windows-side helpers read the same variable (tests/TestTime.h)."""
import math
import os


def factor_of(text):
    """The factor a text of MELVORA_TIME_FACTOR names: 1 for no text, an empty one, one that
    is not a number, or a number below 1 (a wait is never shortened)."""
    try:
        value = float(text)
    except (TypeError, ValueError):
        return 1.0
    return value if math.isfinite(value) and value >= 1 else 1.0


def factor():
    """The factor of this process's environment."""
    return factor_of(os.environ.get("MELVORA_TIME_FACTOR"))


def scaled(seconds):
    """A wait's bound in seconds, stretched by the factor."""
    return seconds * factor()


def scaled_ms(milliseconds):
    """A wait's bound in whole milliseconds, for a Windows-side helper, stretched by the factor."""
    return int(milliseconds * factor())
