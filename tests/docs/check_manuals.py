#!/usr/bin/env python3
"""Keeps the manuals true to the tools.

Usage: check_manuals.py examples|messages SOURCE_DIR BIN_DIR

examples: every marked example of docs/*.md is run through the built tools.
An example is a fenced code block whose info string begins with one of

  asm-example     an assembler source
  cmd-example     a linker command file
  output-example  the expected content of a file that an earlier example wrote
  console-example the exact standard error (messages and summary) of the
                  example just before it

followed by words of the form key=value (or a bare flag):

  name=FILE    the file name to write the block under (default: a fresh name)
  write-only   (asm-example) only write the file, e.g. an include file
  args=A,B     (asm-example) extra command-line arguments, comma-separated
  objects=A,B  (cmd-example) object files to link, made by earlier examples
  expect=TEXT  the tool's output must contain TEXT (e.g. A1005, L3008)
  rc=N         the expected exit code (default 0)
  file=FILE    (output-example) the file to compare; lines beginning with
               "Linked " (the map's time of linking) are not compared
  exact        (output-example) blanks at the ends of lines are compared
               too (only the line end, LF or CR LF, is not)

All examples of one manual run in order in one temporary folder, so a later
example can include or link what an earlier one wrote. An assembler example
without expect= must assemble without any message; a command-file example
without expect= must link without any message.

messages: the message numbers that the tools can print (read from their
sources) and the numbers listed under "## Messages" in the manuals must be
the same, both ways; and every limit that a manual states in one of the
LIMITS phrases must be the value of the constant that sets it.
"""
import os
import re
import subprocess
import sys
import tempfile

MANUALS = ["assembler.md", "linker.md", "environment.md"]
FENCE = re.compile(r"^```(asm-example|cmd-example|output-example|console-example)\b(.*)$")


def parse_blocks(text):
    """Yields (kind, attributes, body, line number) of each marked block."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        match = FENCE.match(lines[i])
        if not match:
            i += 1
            continue
        start = i + 1
        kind, attributes = match.group(1), {}
        for word in match.group(2).split():
            key, _, value = word.partition("=")
            attributes[key] = value
        body = []
        i += 1
        while i < len(lines) and lines[i] != "```":
            body.append(lines[i])
            i += 1
        yield kind, attributes, "\n".join(body) + "\n", start
        i += 1


def run(command, folder):
    """The exit code, the whole output and the standard error alone."""
    result = subprocess.run(command, cwd=folder, capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout + result.stderr, result.stderr


def check_result(where, attributes, code, output, failures):
    expected_code = int(attributes.get("rc", "0"))
    expect = attributes.get("expect")
    if code != expected_code:
        failures.append(f"{where}: exit code {code}, expected {expected_code}\n{output}")
    elif expect is not None and expect not in output:
        failures.append(f"{where}: output lacks '{expect}'\n{output}")
    elif expect is None and re.search(r"(Error|Warning) [AL]\d{4}", output):
        failures.append(f"{where}: unexpected message\n{output}")


def comparable(text, exact=False):
    lines = text.rstrip("\r\n").split("\n")
    trimmed = [line.rstrip("\r") if exact else line.rstrip() for line in lines]
    return [line for line in trimmed if not line.startswith("Linked ")]


def check_examples(source_dir, bin_dir):
    tormexal = os.path.join(bin_dir, "tormexal")
    grisovan = os.path.join(bin_dir, "grisovan")
    failures, count = [], 0
    for manual in MANUALS:
        path = os.path.join(source_dir, "docs", manual)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as handle:
            text = handle.read()
        with tempfile.TemporaryDirectory() as folder:
            last_errors = None
            for number, (kind, attributes, body, line) in enumerate(parse_blocks(text)):
                count += 1
                where = f"{manual}:{line}"
                if kind == "console-example":
                    if last_errors is None:
                        failures.append(f"{where}: no example ran before it")
                    elif comparable(last_errors) != comparable(body):
                        failures.append(f"{where}: the console shows instead:\n{last_errors}")
                    continue
                extension = {"asm-example": ".asm", "cmd-example": ".cmd"}.get(kind, "")
                name = attributes.get("name") or f"example{number}{extension}"
                if kind == "output-example":
                    target = os.path.join(folder, attributes["file"])
                    if not os.path.exists(target):
                        failures.append(f"{where}: {attributes['file']} was not written")
                        continue
                    with open(target, encoding="latin-1") as handle:
                        actual = handle.read()
                    exact = "exact" in attributes
                    if comparable(actual, exact) != comparable(body, exact):
                        failures.append(f"{where}: {attributes['file']} differs:\n{actual}")
                    continue
                with open(os.path.join(folder, name), "w", encoding="utf-8") as handle:
                    handle.write(body)
                if "write-only" in attributes:
                    continue
                if kind == "asm-example":
                    args = [a for a in attributes.get("args", "").split(",") if a]
                    code, output, last_errors = run([tormexal, *args, name], folder)
                else:
                    objects = [o for o in attributes.get("objects", "").split(",") if o]
                    stem = os.path.splitext(name)[0]
                    code, output, last_errors = run(
                        [grisovan, "-g", "-m", "-t", "-x", name, *objects, f"-o{stem}.out"], folder)
                check_result(where, attributes, code, output, failures)
    if count == 0:
        failures.append("no marked examples found in the manuals")
    return failures, count


def numbers_in_code(folder, pattern):
    found = set()
    for name in sorted(os.listdir(folder)):
        if name.endswith((".cpp", ".h")):
            with open(os.path.join(folder, name), encoding="utf-8") as handle:
                found.update(int(n) for n in re.findall(pattern, handle.read()))
    return found


def assembler_numbers(source_dir):
    # Numbers are given literally to Error(...)/Warning(...)/ReportError(...)
    # or through constants named k...Error / k...Warning.
    folder = os.path.join(source_dir, "assembler")
    literal = r"(?:Error|Warning)\(\s*([12]\d{3})\s*,"
    named = r"constexpr int k\w*(?:Error|Warning) = ([12]\d{3});"
    return numbers_in_code(folder, literal) | numbers_in_code(folder, named)


def linker_numbers(source_dir):
    # Every linker message number is a constant of namespace LinkerCode.
    with open(os.path.join(source_dir, "linker", "LinkerMessages.h"), encoding="utf-8") as handle:
        text = handle.read()
    return {int(n) for n in re.findall(r"inline constexpr int k\w+ = ([34]\d{3});", text)}


def manual_numbers(source_dir, manual, letter):
    with open(os.path.join(source_dir, "docs", manual), encoding="utf-8") as handle:
        text = handle.read()
    section = re.search(r"^## Messages\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    if not section:
        return None
    return {int(n) for n in re.findall(r"^\| %s(\d{4}) \|" % letter, section.group(1), re.M)}


# (manual, phrase with the number as a group, source file, constant): each
# phrase must stand in the manual at least once, every time with the value
# the constant has.
LIMITS = [
    ("assembler.md", r"blocks nested deeper than (\d+) levels",
     "assembler/ArraySourceFilter.h", "kMaxDepth"),
    ("assembler.md", r"include files nested deeper than (\d+) levels",
     "assembler/ArraySourceFile.h", "kMaxIncludeDepth"),
    ("assembler.md", r"up to a depth of (\d+)",
     "assembler/ArraySourceFile.h", "kMaxIncludeDepth"),
]


def check_limits(source_dir):
    failures = []
    for manual, phrase, header, constant in LIMITS:
        with open(os.path.join(source_dir, header), encoding="utf-8") as handle:
            match = re.search(r"constexpr int %s = (\d+);" % constant, handle.read())
        if not match:
            failures.append(f"{header} defines no {constant}")
            continue
        with open(os.path.join(source_dir, "docs", manual), encoding="utf-8") as handle:
            stated = re.findall(phrase, handle.read(), re.I)
        if not stated:
            failures.append(f"{manual} does not say '{phrase}'")
        for value in stated:
            if value != match.group(1):
                failures.append(f"{manual} says '{phrase}' with {value}; {constant} is "
                                f"{match.group(1)}")
    return failures


def check_messages(source_dir):
    failures = check_limits(source_dir)
    for manual, letter, code in [("assembler.md", "A", assembler_numbers(source_dir)),
                                 ("linker.md", "L", linker_numbers(source_dir))]:
        listed = manual_numbers(source_dir, manual, letter)
        if listed is None:
            failures.append(f"{manual} has no '## Messages' section")
            continue
        if not code:
            failures.append(f"no message numbers found in the code for {manual}")
        for number in sorted(code - listed):
            failures.append(f"{manual}: message {letter}{number} is printed but not listed")
        for number in sorted(listed - code):
            failures.append(f"{manual}: message {letter}{number} is listed but never printed")
    return failures, 2 + len(LIMITS)


def main():
    mode, source_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    if mode == "examples":
        failures, count = check_examples(source_dir, os.path.abspath(sys.argv[3]))
    else:
        failures, count = check_messages(source_dir)
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{mode}: {count} checked, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
