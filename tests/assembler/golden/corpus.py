#!/usr/bin/env python3
"""Runs the assembler on the golden cases and compares, or stores, what it
makes.

    corpus.py check TORMEXAL   every case against its expected files; lists
                               each difference and fails when there is one
    corpus.py write TORMEXAL   stores what TORMEXAL makes as the expected
                               files (regenerate.sh does this)

A case is a folder under this one that holds `options` (the command-line
options, one line) and main.asm, with the files it includes; its expected/
folder holds the console messages (stderr.txt), the exit code (exit.txt)
and the object and listing when they are written (main.obj, main.lst).

Each case runs in a fresh folder of a fixed name length. What depends on the
run is masked in what is compared and stored: the object's time stamp
(bytes 4 to 7) becomes zeros, and the folder's path (in the symbols that -e
writes for included files) becomes a placeholder of the same length, so
that the object's layout stays as it was.
"""
import difflib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUTS = ("main.obj", "main.lst")
PREFIX = "tormexal-golden."
PLACEHOLDER = "/tmp/" + PREFIX + "X" * 8  # mkdtemp adds eight characters


def case_folders():
    folders = []
    for folder, subfolders, files in os.walk(HERE):
        subfolders[:] = sorted(name for name in subfolders if name != "expected")
        if "options" in files and "main.asm" in files:
            folders.append(folder)
    return sorted(folders)


def copy_sources(case, work):
    for folder, subfolders, files in os.walk(case):
        subfolders[:] = [name for name in subfolders if name != "expected"]
        for name in files:
            if folder == case and name == "options":
                continue
            source = os.path.join(folder, name)
            target = os.path.join(work, os.path.relpath(source, case))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(source, target)


def mask(data, work, name):
    data = data.replace(work.encode(), PLACEHOLDER.encode())
    if name == "main.obj" and len(data) >= 8:
        data = data[:4] + b"\0\0\0\0" + data[8:]
    return data


def run_case(program, case):
    """What the program makes of the case: file name to bytes."""
    with open(os.path.join(case, "options"), encoding="ascii") as options:
        arguments = options.read().split()
    work = os.path.realpath(tempfile.mkdtemp(prefix=PREFIX, dir="/tmp"))
    try:
        if len(work) != len(PLACEHOLDER):
            raise RuntimeError(f"work folder {work} is not of the length of {PLACEHOLDER}")
        copy_sources(case, work)
        run = subprocess.run([program] + arguments + ["main.asm"], cwd=work,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        made = {"stderr.txt": mask(run.stderr, work, "stderr.txt"),
                "exit.txt": f"{run.returncode}\n".encode()}
        for name in OUTPUTS:
            path = os.path.join(work, name)
            if os.path.exists(path):
                with open(path, "rb") as output:
                    made[name] = mask(output.read(), work, name)
        return made
    finally:
        shutil.rmtree(work, ignore_errors=True)


def read_expected(case):
    expected = {}
    folder = os.path.join(case, "expected")
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as stored:
                expected[name] = stored.read()
    return expected


def describe(name, expected, made):
    if name.endswith(".obj"):
        at = next((i for i, (a, b) in enumerate(zip(expected, made)) if a != b),
                  min(len(expected), len(made)))
        return [f"  {name}: {len(made)} bytes, expected {len(expected)}; first difference at "
                f"byte {at}"]
    diff = difflib.unified_diff(expected.decode("latin-1").splitlines(keepends=True),
                                made.decode("latin-1").splitlines(keepends=True),
                                "expected/" + name, "made/" + name, n=1)
    text = [f"  {line!r}" if line.endswith("\r\n") or "\r" in line else "  " + line.rstrip("\n")
            for line in diff]
    return text[:40] + (["  ..."] if len(text) > 40 else [])


def check(program):
    failures = 0
    cases = case_folders()
    for case in cases:
        name = os.path.relpath(case, HERE)
        made = run_case(program, case)
        expected = read_expected(case)
        report = []
        for output in sorted(set(made) | set(expected)):
            if output not in made:
                report.append(f"  {output}: not made, but expected")
            elif output not in expected:
                report.append(f"  {output}: made, but not expected")
            elif made[output] != expected[output]:
                report += describe(output, expected[output], made[output])
        if report:
            failures += 1
            print(f"FAIL {name}")
            print("\n".join(report))
    print(f"{len(cases) - failures} of {len(cases)} golden cases as expected")
    if failures:
        print("After a deliberate change, renew them with tests/assembler/golden/regenerate.sh "
              "and review the diff.")
    return 1 if failures else 0


def write(program):
    cases = case_folders()
    for case in cases:
        made = run_case(program, case)
        folder = os.path.join(case, "expected")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for output, data in made.items():
            with open(os.path.join(folder, output), "wb") as stored:
                stored.write(data)
    print(f"expected files of {len(cases)} golden cases written")
    return 0


def main(arguments):
    if len(arguments) != 3 or arguments[1] not in ("check", "write"):
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(arguments[2])
    if not os.access(program, os.X_OK):
        print(f"no assembler program at {program}", file=sys.stderr)
        return 2
    return check(program) if arguments[1] == "check" else write(program)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
