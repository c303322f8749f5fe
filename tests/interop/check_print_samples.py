"""Prints the first sheet of each sample workbook with `tarvelo-cli pdf` and with
LibreOffice, and compares what a reader of the two PDFs sees: the number of pages, the page
size, the words (pdftotext) and the pictures (pdfimages -list).

Usage: check_print_samples.py TARVELO_CLI SAMPLES_DIR WORK_DIR

A few samples hold what this program does not print as LibreOffice does yet; they are
listed below with the reason, and checked for everything else. A listed sample that
comes to agree is reported, so that the list only shrinks.
"""
import collections
import os
import subprocess
import sys

from readers import LibreOffice

# Sample -> the comparisons it is known to fail, and why.
KNOWN = {
    "chart_bar01": {"words": "chart contents (axes, values) are not drawn, only the frame"},
    "theme01": {"words": "chart contents are not drawn"},
    "header01": {"words": "LibreOffice leaves the header of an empty sheet out"},
    "date_1904_01": {"words": "the short date (format 14) shows as the Japanese spreadsheet "
                              "shows it, yyyy/m/d, where LibreOffice's locale gives "
                              "yyyy/mm/dd"},
    "dynamic_array01": {"words": "LibreOffice computes the array formula again; the cached "
                                 "result is shown here"},
    "header_image01": {"pictures": "the header's picture (&G) is printed as the spreadsheet "
                                   "prints it; LibreOffice's import leaves header pictures out"},
}


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def first_sheet(cli, book):
    return run([cli, "info", book]).splitlines()[0].split("\t")[1]


def facts(pdf):
    info = run(["pdfinfo", pdf])
    pages = int(next(l.split()[1] for l in info.splitlines() if l.startswith("Pages:")))
    size = next(l for l in info.splitlines() if l.startswith("Page size:")).split()
    width, height = round(float(size[2])), round(float(size[4]))
    words = collections.Counter(run(["pdftotext", pdf, "-"]).split())
    pictures = len(run(["pdfimages", "-list", pdf]).splitlines()[2:])
    return {"pages": pages, "size": (width, height), "words": words, "pictures": pictures}


def main():
    cli, samples, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    books = sorted(f for f in os.listdir(samples) if f.endswith(".xlsx"))
    failures, agreeing_known = [], []
    with LibreOffice(work) as office:
        for book in books:
            name = book[:-5]
            source = os.path.join(samples, book)
            ours, theirs = (os.path.join(work, f"{name}-{who}.pdf") for who in ("ours", "lo"))
            run([cli, "pdf", source, "--output", ours])
            office.print_sheet(source, first_sheet(cli, source), theirs)
            a, b = facts(ours), facts(theirs)
            known = KNOWN.get(name, {})
            for key in ("pages", "size", "words", "pictures"):
                # A point either way is the paper sizes' rounding (A4 is 595.28 x 841.89).
                same = (abs(a[key][0] - b[key][0]) <= 1 and abs(a[key][1] - b[key][1]) <= 1
                        if key == "size" else a[key] == b[key])
                if same and key in known:
                    agreeing_known.append(f"{name}: {key} now agrees")
                if not same and key not in known:
                    detail = (dict((a["words"] - b["words"]) + (b["words"] - a["words"]))
                              if key == "words" else (a[key], b[key]))
                    failures.append(f"{name}: {key} differs: ours / LibreOffice {detail}")
    for line in agreeing_known:
        print("known difference gone:", line)
    for line in failures:
        print("FAIL", line)
    print(f"{len(books)} samples printed, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
