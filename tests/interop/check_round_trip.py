"""Usage: check_round_trip.py CLI REWRITE SAMPLES WORKDIR

Every workbook in SAMPLES (saved by the spreadsheet application) is opened by Tarvelo and
saved again three ways: unchanged (`CLI resave`), every modelled part written again from
the model (REWRITE), and edited (REWRITE: a text and a line on each sheet). Then:
- unchanged: every part byte for byte as it was;
- rewritten: the parts the model does not cover byte for byte; openpyxl reads the same
  sheets, cells, values, formulas, formats, merges, sizes, page set-up, views, conditional
  formats, validation, hyperlinks, images and charts; LibreOffice gives the same CSV text
  for every sheet;
- edited: the same, except for the one added cell per sheet.
And `CLI bar` on a workbook with a picture keeps the picture.
"""
import glob
import os
import shutil
import subprocess
import sys
import warnings
import zipfile

import openpyxl
from openpyxl.xml.functions import tostring

from readers import CSV_ALL_SHEETS, LibreOffice, csv_filter


warnings.filterwarnings("ignore")
MODELLED = ("xl/workbook.xml", "xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/",
            "xl/drawings/drawing", "[Content_Types].xml", "xl/_rels/workbook.xml.rels",
            "xl/calcChain.xml", "xl/worksheets/_rels/")


def parts(path):
    with zipfile.ZipFile(path) as z:
        return {n: z.read(n) for n in z.namelist()}


def sheet_facts(ws):
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            value = str(c.value) if hasattr(c.value, "text") else c.value
            cells[c.coordinate] = (value, c.data_type, c.number_format, repr(c.font),
                                   repr(c.fill), repr(c.border), repr(c.alignment),
                                   repr(c.protection))
    return {
        "title": ws.title, "state": ws.sheet_state, "cells": cells,
        "merged": sorted(str(r) for r in ws.merged_cells.ranges),
        "cols": {k: (v.width, v.hidden, v.outlineLevel, v.customWidth)
                 for k, v in ws.column_dimensions.items()},
        "rows": {k: (v.height, v.hidden, v.outlineLevel) for k, v in ws.row_dimensions.items()},
        "page": (repr(ws.page_setup), repr(ws.page_margins), repr(ws.print_options),
                 repr(ws.sheet_properties), tostring(ws.HeaderFooter.to_tree())),
        "print": (ws.print_area, ws.print_title_rows, ws.print_title_cols),
        "views": repr(ws.views),
        "cf": [(str(r.sqref), [repr(x) for x in r.rules]) for r in ws.conditional_formatting],
        "dv": repr(ws.data_validations),
        "breaks": (repr(ws.row_breaks), repr(ws.col_breaks)),
        "images": len(ws._images), "charts": len(ws._charts),
        "links": [repr(h) for h in ws._hyperlinks], "protection": repr(ws.protection),
    }


def book_facts(path, like=None):
    """openpyxl's view of the workbook. With `like` (the facts of the workbook before an
    edit), the edit's own text goes, and so do the empty cells openpyxl shows up to it."""
    wb = openpyxl.load_workbook(path)
    sheets = []
    for i, ws in enumerate(wb.worksheets):
        facts = sheet_facts(ws)
        if like is not None:
            before = like[2][i]["cells"] if i < len(like[2]) else {}
            facts["cells"] = {k: v for k, v in facts["cells"].items()
                              if k in before or (v[0] is not None and v[0] != "Tarvelo")}
        sheets.append(facts)
    return wb.sheetnames, repr(list(wb.defined_names.definedName)), sheets


def differences(a, b):
    if a == b:
        return []
    out = []
    if a[:2] != b[:2]:
        out.append(f"sheet names or defined names: {a[:2]} / {b[:2]}")
    for x, y in zip(a[2], b[2]):
        for k in x:
            if k == "cells" and x[k] != y[k]:
                for c in sorted(set(x[k]) | set(y[k])):
                    if x[k].get(c) != y[k].get(c):
                        out.append(f"{x['title']}!{c}: {x[k].get(c)} / {y[k].get(c)}")
                        break
            elif x[k] != y[k]:
                out.append(f"{x['title']} {k}: {str(x[k])[:200]} / {str(y[k])[:200]}")
    return out


def csv_texts(folder, stem):
    out = {}
    for path in glob.glob(os.path.join(folder, glob.escape(stem) + "-*.csv")):
        with open(path, encoding="utf-8") as f:
            out[os.path.basename(path)[len(stem) + 1:]] = f.read()
    return out


def main():
    cli, rewrite, samples, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []
    made = []
    names = sorted(glob.glob(os.path.join(samples, "*.xlsx")))
    if len(names) < 10:
        sys.exit(f"only {len(names)} sample workbooks in {samples}")
    for sample in names:
        stem = os.path.splitext(os.path.basename(sample))[0]
        same, rewritten, edited = (os.path.join(work, f"{stem}.{k}.xlsx")
                                   for k in ("same", "rewritten", "edited"))
        subprocess.run([cli, "resave", sample, "--output", same], check=True)
        subprocess.run([rewrite, sample, rewritten, edited], check=True)
        original = parts(sample)
        if parts(same) != original:
            failures.append(f"{stem}: an unchanged save changed parts")
        again = parts(rewritten)
        for name, data in original.items():
            if not name.startswith(MODELLED) and again.get(name) != data:
                failures.append(f"{stem}: part {name} not kept byte for byte")
        facts = book_facts(sample)
        for label, path, like in (("rewritten", rewritten, None), ("edited", edited, facts)):
            for d in differences(facts, book_facts(path, like)):
                failures.append(f"{stem} {label}: {d}")
        made += [sample, rewritten]

    # A bar drawn by the command line keeps a picture the spreadsheet application placed.
    sample = os.path.join(samples, "image01.xlsx")
    barred = os.path.join(work, "image01.bar.xlsx")
    done = subprocess.run([cli, "bar", sample, "--output", barred, "--from-column", "B",
                           "--to-column", "D", "--row", "3", "--label", "列"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        failures.append("image01: bar in column mode: " + done.stderr)
    else:
        with zipfile.ZipFile(sample) as a, zipfile.ZipFile(barred) as b:
            drawing = b.read("xl/drawings/drawing1.xml").decode()
            if a.read("xl/media/image1.png") != b.read("xl/media/image1.png"):
                failures.append("image01: the bar lost the image")
            if drawing.count("<xdr:pic>") != 1 or drawing.count("<xdr:cxnSp") != 1:
                failures.append("image01: the drawing lost the picture's anchor or has no line")

    # One LibreOffice for every file: it converts each sheet to its own CSV.
    with LibreOffice(work) as lo:
        for path in made:
            lo.convert(path, [(os.path.join(work, "lo-" + os.path.basename(path)[:-len(".xlsx")] + ".csv"),
                               csv_filter(CSV_ALL_SHEETS))])
    for sample in names:
        stem = os.path.splitext(os.path.basename(sample))[0]
        a = csv_texts(work, "lo-" + stem)
        b = csv_texts(work, f"lo-{stem}.rewritten")
        if not a:
            failures.append(f"{stem}: LibreOffice gave no CSV")
        elif a != b:
            failures.append(f"{stem}: LibreOffice reads the rewritten workbook differently")

    for f in failures:
        print(f)
    print(f"{len(names)} workbooks, {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
