#!/usr/bin/python3
"""The Windows tarvelo-cli.exe (run under Wine) writes what the Linux tarvelo-cli writes.

Usage: check_same_output.py LINUX_CLI WINDOWS_CLI WORK_DIR

Charts of every division count, a bar drawn and a plan read back are written by both, into
a folder named 現場 under file names in Japanese; each workbook's parts must be the same
bytes (the core properties' time aside), the plans the same bytes, and each PDF the same
pages: count, size and words.
"""
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

LINUX, WINDOWS, WORK = sys.argv[1], sys.argv[2], Path(sys.argv[3])
failures = []


def run(windows, *args):
    command = (["wine", WINDOWS] if windows else [LINUX]) + list(args)
    done = subprocess.run(command, capture_output=True, timeout=300)
    if done.returncode != 0:
        failures.append(f"{' '.join(command)}: exit {done.returncode}: "
                        f"{done.stderr.decode('utf-8', 'replace')[:400]}")
    return done.stdout


def parts(path):
    with zipfile.ZipFile(path) as z:
        return {n: z.read(n) for n in z.namelist() if n != "docProps/core.xml"}


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    keep = [l for l in info.splitlines() if l.startswith(("Pages:", "Page size:"))]
    words = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True).stdout.split()
    return keep, words


def both(name, *args, pdf=False):
    out = {}
    for system, windows in (("linux", False), ("windows", True)):
        folder = WORK / system / "現場"
        folder.mkdir(parents=True, exist_ok=True)
        target = folder / f"{name}.xlsx"
        extra = ["--pdf", str(folder / f"{name}.pdf")] if pdf else []
        run(windows, *[a.replace("@", str(folder)) for a in args], "--output", str(target), *extra)
        out[system] = folder
    return out["linux"] / f"{name}.xlsx", out["windows"] / f"{name}.xlsx"


shutil.rmtree(WORK, ignore_errors=True)
for n in range(1, 8):
    linux, windows = both(f"工程表{n}", "chart", "--first-day", "2026/4/1", "--start", "2026/4/1",
                          "--end", "2026/9/30", "--divisions", str(n), "--work", "〇〇新築電気設備工事",
                          "--company", "〇〇株式会社", "--saturdays", "--holidays", pdf=(n == 3))
    if not windows.exists() or parts(linux) != parts(windows):
        failures.append(f"the {n}-block chart differs")
lp, wp = (WORK / s / "現場" / "工程表3.pdf" for s in ("linux", "windows"))
if not wp.exists() or pdf_pages(lp) != pdf_pages(wp):
    failures.append("the PDFs differ: " + repr(pdf_pages(lp)[0]) + " / " +
                    (repr(pdf_pages(wp)[0]) if wp.exists() else "none"))
linux, windows = both("バー", "bar", "@/工程表3.xlsx", "--from", "2026/4/3", "--to", "2026/6/20",
                      "--row", "7", "--label", "配線工事")
if not windows.exists() or parts(linux) != parts(windows):
    failures.append("the chart with a bar differs")
plans = [run(w, "plan", str(WORK / s / "現場" / "バー.xlsx"), "--cp932")
         for s, w in (("linux", False), ("windows", True))]
if plans[0] != plans[1] or not plans[0]:
    failures.append(f"the plans differ: {plans[0][:80]!r} / {plans[1][:80]!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the Windows programs wrote the same workbooks, PDF pages and plan as the Linux ones")
