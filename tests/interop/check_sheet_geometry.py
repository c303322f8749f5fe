"""Compares the sheet geometry this program reads from small workbooks of different default
fonts with the geometry LibreOffice reports for them: column widths, row heights, hidden
rows and columns.

Usage: check_sheet_geometry.py SHEET_GEOMETRY WORK_DIR

Column widths are stored in characters of the default font's digit. This program lays them
out as the format defines (digit width in whole pixels plus padding, the spreadsheet's own
values for the common fonts); LibreOffice measures the digit of the font it renders with and
adds no padding, so its widths differ by a few percent for the fonts it has metric twins of
(Calibri, Arial) and more for the Japanese fonts it substitutes. The check holds each
column within that margin, custom widths in the same proportions to one another, and row
heights and hidden rows and columns exactly.
"""
import os
import re
import subprocess
import sys
import zipfile

import uno
from readers import LibreOffice, _property

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml"
COLUMNS, ROWS = 6, 4

# name: (font, size, sheetFormatPr, cols, rows, how far LibreOffice's widths may stray)
CASES = {
    "calibri": ("Calibri", 11, "",
                '<col min="2" max="2" width="5.7109375" customWidth="1"/>'
                '<col min="3" max="3" width="20.7109375" customWidth="1"/>'
                '<col min="4" max="4" width="2.7109375" customWidth="1"/>'
                '<col min="5" max="5" width="9.140625" hidden="1" customWidth="1"/>',
                '<row r="2" ht="30" customHeight="1"/><row r="3" hidden="1"/>', 0.07),
    "calibri-default-width": ("Calibri", 11,
                              '<sheetFormatPr defaultColWidth="12.7109375" defaultRowHeight="15"/>',
                              "", "", 0.07),
    "calibri-base-width": ("Calibri", 11, '<sheetFormatPr baseColWidth="10" defaultRowHeight="15"/>',
                           "", "", 0.07),
    "arial": ("Arial", 10, '<sheetFormatPr defaultRowHeight="12.75"/>',
              '<col min="2" max="2" width="5.7109375" customWidth="1"/>'
              '<col min="3" max="3" width="20.7109375" customWidth="1"/>', "", 0.07),
    "ms-pgothic": ("ＭＳ Ｐゴシック", 11, '<sheetFormatPr defaultRowHeight="13.5"/>',
                   '<col min="2" max="2" width="2.625" customWidth="1"/>'
                   '<col min="3" max="3" width="20.625" customWidth="1"/>'
                   '<col min="4" max="4" width="9" customWidth="1"/>',
                   '<row r="2" ht="21" customHeight="1"/>', 0.18),
    "yu-gothic": ("游ゴシック", 11, '<sheetFormatPr defaultRowHeight="18.75"/>',
                  '<col min="2" max="2" width="2.625" customWidth="1"/>'
                  '<col min="3" max="3" width="20.625" customWidth="1"/>', "", 0.18),
}

# Case -> the comparison it is known to fail, and why.
KNOWN = {
    ("calibri", "row"): "a sheet without sheetFormatPr: LibreOffice takes its own default row "
                        "height (12.8 pt), the spreadsheet the default font's (15 pt for "
                        "Calibri 11), as this program does",
}


def write_book(path, font, size, sheet_format, cols, rows):
    cols = f"<cols>{cols}</cols>" if cols else ""
    parts = {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            f'<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            f'<Override PartName="/xl/workbook.xml" ContentType="{TYPE}.sheet.main+xml"/>'
            f'<Override PartName="/xl/worksheets/sheet1.xml" ContentType="{TYPE}.worksheet+xml"/>'
            f'<Override PartName="/xl/styles.xml" ContentType="{TYPE}.styles+xml"/></Types>',
        "_rels/.rels":
            f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
            f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml":
            f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
            '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            f'<Relationships xmlns="{PKG}">'
            f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
            f'<Relationship Id="rId2" Type="{REL}/styles" Target="styles.xml"/></Relationships>',
        "xl/styles.xml":
            f'<styleSheet xmlns="{MAIN}"><fonts count="1"><font><sz val="{size}"/>'
            f'<name val="{font}"/></font></fonts><fills count="2"><fill><patternFill '
            'patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
            '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf numFmtId="0" '
            'fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf '
            'numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles '
            'count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>',
        "xl/worksheets/sheet1.xml":
            f'<worksheet xmlns="{MAIN}">{sheet_format}{cols}<sheetData>{rows}'
            '<row r="9"><c r="A9" t="inlineStr"><is><t>x</t></is></c></row></sheetData></worksheet>',
    }
    with zipfile.ZipFile(path, "w") as z:
        for name, content in parts.items():
            z.writestr(name, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>' + content)


def ours(tool, path):
    out = subprocess.run([tool, path, str(COLUMNS), str(ROWS)], check=True, capture_output=True,
                         text=True).stdout.split()
    widths = [float(out[i + 2]) for i in range(0, len(out), 3) if out[i] == "col"]
    heights = [float(out[i + 2]) for i in range(0, len(out), 3) if out[i] == "row"]
    return widths, heights


def theirs(office, path):
    doc = office.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                              (_property("Hidden", True),))
    try:
        sheet = doc.Sheets.getByIndex(0)
        points = lambda hundredths_mm: hundredths_mm / 2540 * 72  # noqa: E731
        widths = [points(c.Width) if c.IsVisible else 0
                  for c in (sheet.Columns.getByIndex(i) for i in range(COLUMNS))]
        heights = [points(r.Height) if r.IsVisible else 0
                   for r in (sheet.Rows.getByIndex(i) for i in range(ROWS))]
        return widths, heights
    finally:
        doc.close(True)


def main():
    tool, work = sys.argv[1:3]
    os.makedirs(work, exist_ok=True)
    failures = []
    with LibreOffice(work) as office:
        for name, (font, size, sheet_format, cols, rows, margin) in CASES.items():
            path = os.path.abspath(os.path.join(work, name + ".xlsx"))
            write_book(path, font, size, sheet_format, cols, rows)
            (our_w, our_h), (lo_w, lo_h) = ours(tool, path), theirs(office, path)
            print(f"{name}: widths {our_w} (LibreOffice {[round(w, 2) for w in lo_w]}), "
                  f"heights {our_h} (LibreOffice {[round(h, 2) for h in lo_h]})")
            for i, (a, b) in enumerate(zip(our_w, lo_w)):
                if (a == 0) != (b == 0) or (b and abs(a / b - 1) > margin):
                    failures.append(f"{name}: column {i + 1} is {a} pt, LibreOffice {b:.2f}")
            rows_differ = [f"{name}: row {i + 1} is {a} pt, LibreOffice {b:.2f}"
                           for i, (a, b) in enumerate(zip(our_h, lo_h)) if abs(a - b) > 0.1]
            if (name, "row") in KNOWN:
                print(f"{name}: rows known to differ: {KNOWN[(name, 'row')]}")
                if not rows_differ:
                    failures.append(f"{name}: rows now agree; take it off the known list")
            else:
                failures += rows_differ
            # Custom widths in the same proportions: only the unit differs.
            set_widths = [int(m) for m in re.findall(r'min="(\d+)"', cols)]
            custom = [(our_w[c - 1], lo_w[c - 1]) for c in set_widths if our_w[c - 1] and lo_w[c - 1]]
            for (a1, b1), (a2, b2) in zip(custom, custom[1:]):
                if abs((a1 / a2) / (b1 / b2) - 1) > 0.03:
                    failures.append(f"{name}: widths {a1}:{a2}, LibreOffice {b1:.2f}:{b2:.2f}")
    for f in failures:
        print("FAIL", f)
    print(f"{len(CASES)} workbooks, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
