#!/usr/bin/env python3
"""Checks the scripts' time factor: the variable's text, and the bounds stretched by it."""
import os
import sys

import time_factor


def main():
    cases = [  # (MELVORA_TIME_FACTOR, or None when unset; factor; 5 s scaled; 5000 ms scaled)
        (None, 1, 5, 5000), ("10", 10, 50, 50000), ("2.5", 2.5, 12.5, 12500), ("abc", 1, 5, 5000),
        ("0", 1, 5, 5000), ("", 1, 5, 5000), ("0.5", 1, 5, 5000), ("-3", 1, 5, 5000), ("nan", 1, 5, 5000),
    ]
    failed = 0
    for value, factor, seconds, milliseconds in cases:
        if value is None:
            os.environ.pop("MELVORA_TIME_FACTOR", None)
        else:
            os.environ["MELVORA_TIME_FACTOR"] = value
        got = (time_factor.factor(), time_factor.scaled(5), time_factor.scaled_ms(5000))
        if got != (factor, seconds, milliseconds):
            print("FAILED: %r gives %r, not %r" % (value, got, (factor, seconds, milliseconds)))
            failed += 1
    print("%d of %d cases passed" % (len(cases) - failed, len(cases)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
