#!/usr/bin/python3
"""tarvelo-cli loads only what a command needs: the xlsx commands no Qt library at all,
the printing commands Qt through the printer module (and still print); without the module
a printing command fails with a message and writes nothing.

Usage: check_cli_loads.py TARVELO_CLI WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys

CLI, WORK = sys.argv[1], sys.argv[2]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)


def p(name):
    return os.path.join(WORK, name)


def loaded(*args):
    """The shared objects the dynamic loader opened for one run (which must succeed)."""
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


failures = []
xlsx_commands = [
    ["chart", "--divisions", "7", "--first-day", "2026/4/1", "--holidays", "--output", p("c.xlsx")],
    ["info", p("c.xlsx")],
    ["resave", p("c.xlsx"), "--output", p("r.xlsx")],
    ["bar", p("c.xlsx"), "--from", "2026/4/3", "--to", "2026/4/20", "--row", "7",
     "--output", p("b.xlsx")],
]
for args in xlsx_commands:
    qt = sorted(o for o in loaded(*args) if "libQt6" in o)
    if qt:
        failures.append("%s loads Qt: %s" % (args[0], ", ".join(qt)))

for args, pdf in ((["chart", "--output", p("d.xlsx"), "--pdf", p("d.pdf")], p("d.pdf")),
                  (["pdf", p("c.xlsx"), "--output", p("e.pdf")], p("e.pdf"))):
    objects = loaded(*args)
    if not any("libQt6Gui" in o for o in objects):
        failures.append("%s printed without Qt? %s" % (args[0], sorted(objects)))
    if not any(o.endswith("tarvelo-printer.so") for o in objects):
        failures.append("%s did not print through the printer module" % args[0])
    with open(pdf, "rb") as f:
        if not f.read(5) == b"%PDF-":
            failures.append("%s wrote no PDF" % args[0])

# A program copied without its module says so, and leaves no file behind.
alone = p("alone")
os.makedirs(os.path.join(alone, "bin"))
shutil.copy(CLI, os.path.join(alone, "bin", "tarvelo-cli"))
done = subprocess.run([os.path.join(alone, "bin", "tarvelo-cli"), "chart", "--output", p("f.xlsx"),
                       "--pdf", p("f.pdf")], capture_output=True, text=True, timeout=60)
if done.returncode != 1 or "印刷モジュールを読み込めません" not in done.stderr:
    failures.append("without its module: %d %s" % (done.returncode, done.stderr))
if os.path.exists(p("f.xlsx")) or os.path.exists(p("f.pdf")):
    failures.append("without its module, files were written")

for f in failures:
    print("FAIL:", f)
print("ok" if not failures else "%d failures" % len(failures))
sys.exit(1 if failures else 0)
