#!/usr/bin/env python3
"""Every test of a build directory has a time limit of its own and a label of
a layer, so that a hanging test ends and one layer runs alone:

    test_limits_test.py CTEST BUILD_DIR
"""

import json
import subprocess
import sys

LAYERS = {"unit", "screens", "e2e", "window", "web", "fuzz", "package"}


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listed = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True,
                            capture_output=True, text=True).stdout
    tests = json.loads(listed)["tests"]
    faults = []
    for test in tests:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        if not props.get("TIMEOUT"):
            faults.append(f"{test['name']}: no TIMEOUT")
        if not LAYERS & set(props.get("LABELS", [])):
            faults.append(f"{test['name']}: no label of a layer ({', '.join(sorted(LAYERS))})")
    for line in faults:
        print(line, file=sys.stderr)
    print(f"{len(tests)} tests, {len(faults)} faults")
    return 1 if faults or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
