#!/usr/bin/python3
"""tarvelo-cli loads only what a command needs: built static, it has no dynamic loader and
no shared object at all (built for the sanitizers, its xlsx commands load no Qt library);
the printing commands print through the printer helper, which loads Qt. Without the helper,
or with one that refuses, crashes or belongs to another build, a printing command fails
with the reason and writes nothing.

Usage: check_cli_loads.py TARVELO_CLI PRINTER_HELPER WORKDIR static|dynamic
"""
import os
import re
import shutil
import struct
import subprocess
import sys

CLI, HELPER, WORK, LINKED = sys.argv[1:5]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)


def p(name):
    return os.path.join(WORK, name)


def loaded(*args):
    """The shared objects the dynamic loader opened for one run (which must succeed), in
    the program and in what it started."""
    env = dict(os.environ, LD_DEBUG="files", LD_DEBUG_OUTPUT=p("ld"))
    done = subprocess.run([CLI, *args], capture_output=True, text=True, timeout=120, env=env)
    assert done.returncode == 0, (args, done.stderr)
    objects = set()
    for name in os.listdir(WORK):
        if name.startswith("ld."):
            with open(p(name), errors="replace") as f:
                objects |= set(re.findall(r"file=(\S+)", f.read()))
            os.remove(p(name))
    return objects


def program_headers(path):
    """The types of an ELF64 file's program headers."""
    with open(path, "rb") as f:
        data = f.read()
    phoff, = struct.unpack_from("<Q", data, 0x20)
    phentsize, phnum = struct.unpack_from("<HH", data, 0x36)
    return [struct.unpack_from("<I", data, phoff + i * phentsize)[0] for i in range(phnum)]


failures = []
PT_INTERP = 3
if LINKED == "static" and PT_INTERP in program_headers(CLI):
    failures.append("tarvelo-cli asks for the dynamic loader: it is not static")

xlsx_commands = [
    ["chart", "--divisions", "7", "--first-day", "2026/4/1", "--holidays", "--output", p("c.xlsx")],
    ["info", p("c.xlsx")],
    ["resave", p("c.xlsx"), "--output", p("r.xlsx")],
    ["bar", p("c.xlsx"), "--from", "2026/4/3", "--to", "2026/4/20", "--row", "7",
     "--output", p("b.xlsx")],
]
for args in xlsx_commands:
    objects = loaded(*args)
    if LINKED == "static" and objects:
        failures.append("%s loads shared objects: %s" % (args[0], ", ".join(sorted(objects))))
    qt = sorted(o for o in objects if "libQt6" in o)
    if qt:
        failures.append("%s loads Qt: %s" % (args[0], ", ".join(qt)))

for args, pdf in ((["chart", "--output", p("d.xlsx"), "--pdf", p("d.pdf")], p("d.pdf")),
                  (["pdf", p("c.xlsx"), "--output", p("e.pdf")], p("e.pdf"))):
    objects = loaded(*args)
    if not any("libQt6Gui" in o for o in objects):
        failures.append("%s printed without the helper's Qt? %s" % (args[0], sorted(objects)))
    with open(pdf, "rb") as f:
        if not f.read(5) == b"%PDF-":
            failures.append("%s wrote no PDF" % args[0])

# A program copied without its helper, or beside a helper that fails: the reason, and no
# file left behind.
helpers = [
    ("none", None, "印刷プログラム"),
    ("another build", "exit 3", "このプログラムのものではありません"),
    ("crashes", "kill -SEGV $$", "異常終了しました"),
    ("refuses", "echo 'シートを印刷できません' >&2; exit 1", "シートを印刷できません"),
]
for case, script, expected in helpers:
    alone = p("alone-" + case.replace(" ", "-"))
    os.makedirs(os.path.join(alone, "bin"))
    shutil.copy(CLI, os.path.join(alone, "bin", "tarvelo-cli"))
    if script is not None:
        helper_dir = os.path.normpath(os.path.join(
            alone, "bin", os.path.relpath(os.path.dirname(HELPER), os.path.dirname(CLI))))
        os.makedirs(helper_dir)
        fake = os.path.join(helper_dir, os.path.basename(HELPER))
        with open(fake, "w") as f:
            f.write("#!/bin/sh\ncat > /dev/null\n%s\n" % script)
        os.chmod(fake, 0o755)
    for args in (["chart", "--output", p("f.xlsx"), "--pdf", p("f.pdf")],
                 ["pdf", p("c.xlsx"), "--output", p("f.pdf")]):
        done = subprocess.run([os.path.join(alone, "bin", "tarvelo-cli"), *args],
                              capture_output=True, text=True, timeout=60)
        if done.returncode != 1 or expected not in done.stderr:
            failures.append("helper %s, %s: %d %s" % (case, args[0], done.returncode, done.stderr))
        if os.path.exists(p("f.xlsx")) or os.path.exists(p("f.pdf")):
            failures.append("helper %s, %s: files were written" % (case, args[0]))

# The helper on its own: a wrong command line or another build's version is refused.
for args, status in (([], 2), (["--version", "1", "--sheet", "S", "--file", "f.xlsx",
                                "--max-pages", "1"], 3)):
    done = subprocess.run([HELPER, *args], input=b"", capture_output=True, timeout=60)
    if done.returncode != status or not done.stderr:
        failures.append("helper %s: %d %r" % (args, done.returncode, done.stderr))

for f in failures:
    print("FAIL:", f)
print("ok" if not failures else "%d failures" % len(failures))
sys.exit(1 if failures else 0)
