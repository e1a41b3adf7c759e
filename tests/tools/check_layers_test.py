#!/usr/bin/env python3
"""tools/check-layers on a tiny tree: it names exactly the wrong includes, by file and line,
and fails; the includes that point down (or are a listed call between managers) pass."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "tools", "check-layers")
FIXTURE = os.path.join(HERE, "..", "fixtures", "layers")

# Every include of the fixture that must be named, and nothing else.
WRONG = {
    "engine/core/Frame.cpp:3: includes engine/render/Renderer.h",  # up the engine's stack
    "engine/physics/Body.cpp:3: includes game/core/GameManager.h",  # engine reaching the game
    "game/core/Save.cpp:2: includes game/ui/UIManager.h",  # up the game's folders, not listed
}


def run(*options):
    return subprocess.run([sys.executable, CHECK, "--root", FIXTURE, *options],
                          capture_output=True, text=True)


def main():
    failures = []

    strict = run()
    named = {line.split(": ", 2)[0] + ": " + line.split(": ", 2)[1]
             for line in strict.stdout.splitlines()}
    if strict.returncode != 1:
        failures.append(f"exit status {strict.returncode}, expected 1")
    if named != WRONG:
        failures.append("named " + ", ".join(sorted(named)) +
                        "\n  expected " + ", ".join(sorted(WRONG)))
    if any(not line.split(": ", 2)[2] for line in strict.stdout.splitlines()):
        failures.append("a wrong include without a reason:\n" + strict.stdout)

    report = run("--report")
    if report.returncode != 1 or "3 wrong includes in 3 folder pairs" not in report.stdout:
        failures.append(f"--report gave {report.returncode}:\n{report.stdout}")
    if "engine/core/ -> engine/render/" not in report.stdout:
        failures.append("--report does not group by folder pair:\n" + report.stdout)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
