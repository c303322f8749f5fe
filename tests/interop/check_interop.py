#!/usr/bin/python3
"""Has outside readers look at a workbook the engine wrote.

Usage: check_interop.py MAKER WORKDIR
MAKER writes the workbook; openpyxl reads cells, styles and page set-up; the drawing part
is read as XML (openpyxl drops shapes); LibreOffice headless converts it to UTF-8 CSV, to
PDF (one A3 landscape page) and back to .xlsx, which shows what it understood of borders
and the line shape.
"""
import csv
import os
import shutil
import subprocess
import sys
import unittest
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

from openpyxl.utils.escape import unescape

from readers import CSV_ALL_SHEETS, PDF, XLSX, LibreOffice, csv_filter, page_points, pdf_info

MAKER, WORK = sys.argv[1], sys.argv[2]
XLSX_PATH = os.path.join(WORK, "interop.xlsx")
NS = {
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
}


def setUpModule():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    subprocess.run([MAKER, XLSX_PATH], check=True)
    with LibreOffice(WORK) as lo:
        lo.convert(XLSX_PATH, [(os.path.join(WORK, "pdf", "interop.pdf"), PDF),
                               (os.path.join(WORK, "csv", "interop.csv"), csv_filter(CSV_ALL_SHEETS)),
                               (os.path.join(WORK, "roundtrip", "interop.xlsx"), XLSX)])


class OpenpyxlReads(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wb = openpyxl.load_workbook(XLSX_PATH)
        cls.ws = cls.wb.worksheets[0]

    def test_sheets(self):
        self.assertEqual(len(self.wb.worksheets), 3)
        self.assertEqual(self.ws.title, "全体工程表")
        self.assertIs(self.wb.active, self.ws)

    def test_values_and_formulas(self):
        ws = self.ws
        self.assertEqual(ws["C2"].value, "現場名 【 試験工事 】 作業所")
        self.assertEqual(ws["BE2"].value, 12345)
        self.assertEqual(ws["B3"].value, "工事項目")
        self.assertEqual(ws["C4"].value, 44289)  # 2021/04/03; openpyxl reads "d" as a number
        self.assertEqual(ws["C4"].number_format, "d")
        self.assertEqual(ws["C5"].value, '=TEXT(C4,"aaa")')
        cached = openpyxl.load_workbook(XLSX_PATH, data_only=True).worksheets[0]
        self.assertEqual(cached["C5"].value, "土")
        self.assertEqual(cached["D5"].value, "日")

    def test_fonts_and_alignment(self):
        ws = self.ws
        self.assertEqual(ws["A1"].font.name, "ＭＳ Ｐ明朝")
        self.assertEqual(ws["A1"].font.sz, 10)
        self.assertEqual(ws["C2"].font.sz, 12)
        self.assertEqual(ws["C5"].font.color.indexed, 12)  # ColorIndex 5 + 7
        self.assertEqual(ws["D5"].font.color.indexed, 10)  # ColorIndex 3 + 7
        self.assertEqual(ws["B3"].alignment.horizontal, "center")
        self.assertTrue(ws["B3"].alignment.shrink_to_fit)
        self.assertEqual(ws["C6"].alignment.vertical, "top")
        self.assertEqual(ws["BP3"].alignment.horizontal, "right")

    def test_merges_widths_heights(self):
        ws = self.ws
        self.assertEqual([str(r) for r in ws.merged_cells.ranges], ["B3:B5"])
        self.assertEqual(ws.column_dimensions["A"].width, 2.625)
        self.assertEqual(ws.column_dimensions["B"].width, 11.625)
        self.assertEqual(ws.column_dimensions["BQ"].width, 1.625)
        self.assertEqual(ws.row_dimensions[1].height, 14.25)
        self.assertEqual(ws.row_dimensions[100].height, 14.25)

    def test_borders_and_fills(self):
        ws = self.ws
        self.assertEqual(ws["D4"].border.left.style, "hair")
        self.assertEqual(ws["C3"].border.top.style, "mediumDashDotDot")
        self.assertEqual(ws["BP3"].border.top.style, "mediumDashDotDot")
        self.assertEqual(ws["E8"].border.top.style, "thin")
        self.assertEqual(ws["D5"].fill.fgColor.indexed, 26)  # ColorIndex 19 + 7
        self.assertEqual(ws["D52"].fill.fill_type, "solid")
        self.assertIsNone(ws["C5"].fill.fill_type)

    def test_page_setup(self):
        ws = self.ws
        self.assertEqual(int(ws.page_setup.paperSize), 8)
        self.assertEqual(ws.page_setup.orientation, "landscape")
        self.assertTrue(ws.sheet_properties.pageSetUpPr.fitToPage)
        self.assertTrue(ws.print_options.horizontalCentered)
        self.assertTrue(ws.print_options.verticalCentered)
        self.assertAlmostEqual(ws.page_margins.right, 15 / 72)
        self.assertEqual(ws.page_margins.top, 0)
        self.assertEqual([b.id for b in ws.row_breaks.brk], [53])


class DrawingPart(unittest.TestCase):
    def test_line_shape(self):
        with zipfile.ZipFile(XLSX_PATH) as z:
            root = ET.fromstring(z.read("xl/drawings/drawing1.xml"))
        anchor = root.find("xdr:twoCellAnchor", NS)
        self.assertEqual(anchor.find("xdr:from/xdr:col", NS).text, "2")
        self.assertEqual(anchor.find("xdr:from/xdr:row", NS).text, "9")
        self.assertEqual(anchor.find("xdr:to/xdr:col", NS).text, "7")
        ln = anchor.find(".//a:ln", NS)
        self.assertEqual(ln.get("w"), "28575")
        self.assertEqual(ln.find("a:solidFill/a:srgbClr", NS).get("val"), "FF0000")
        self.assertEqual(ln.find("a:headEnd", NS).get("type"), "oval")
        self.assertEqual(ln.find("a:tailEnd", NS).get("type"), "arrow")


class LibreOfficeReads(unittest.TestCase):
    def test_chart_sheet_is_one_a3_landscape_page(self):
        info = pdf_info(os.path.join(WORK, "pdf", "interop.pdf"))
        self.assertEqual(info["Pages"], "2")  # the chart's sheet, then the texts' sheet
        w, h = page_points(info)
        self.assertAlmostEqual(w, 1190.55, delta=2)  # A3 long side in points
        self.assertAlmostEqual(h, 841.89, delta=2)

    def test_csv_shows_cell_texts(self):
        with open(os.path.join(WORK, "csv", "interop-全体工程表.csv"), encoding="utf-8") as f:
            rows = [line.rstrip("\n").split(",") for line in f]
        self.assertEqual(rows[1][2], "現場名 【 試験工事 】 作業所")
        self.assertEqual(rows[2][1], "工事項目")
        self.assertEqual(rows[2][2], "4月")
        self.assertEqual(rows[3][2:4], ["3", "4"])  # day cells under format "d"
        self.assertEqual(rows[4][2:4], ["土", "日"])  # TEXT(...,"aaa") as LibreOffice computes it

    def test_roundtrip_keeps_borders_fills_and_line(self):
        path = os.path.join(WORK, "roundtrip", "interop.xlsx")
        ws = openpyxl.load_workbook(path).worksheets[0]
        self.assertEqual(ws["D4"].border.left.style, "hair")
        self.assertEqual(ws["C3"].border.top.style, "mediumDashDotDot")
        self.assertEqual(ws["D10"].fill.fill_type, "solid")
        self.assertEqual([str(r) for r in ws.merged_cells.ranges], ["B3:B5"])
        with zipfile.ZipFile(path) as z:
            drawings = [n for n in z.namelist() if n.startswith("xl/drawings/drawing")]
            self.assertEqual(len(drawings), 1)
            root = ET.fromstring(z.read(drawings[0]))
        ln = root.find(".//a:ln", NS)
        self.assertEqual(ln.find("a:headEnd", NS).get("type"), "oval")
        self.assertEqual(ln.find("a:tailEnd", NS).get("type"), "arrow")
        self.assertEqual(ln.find("a:solidFill/a:srgbClr", NS).get("val").upper(), "FF0000")


class CustomXmlData(unittest.TestCase):
    """The program's own data in a custom XML data part survives a LibreOffice save."""

    def test_libreoffice_keeps_it(self):
        with zipfile.ZipFile(os.path.join(WORK, "roundtrip", "interop.xlsx")) as z:
            items = [n for n in z.namelist()
                     if n.lower().startswith("customxml/item") and "props" not in n.lower()]
            self.assertEqual(len(items), 1)
            root = ET.fromstring(z.read(items[0]))
        self.assertEqual(root.tag, "{urn:tarvelo:interop}bars")
        self.assertEqual(root.find("{urn:tarvelo:interop}bar").get("label"), "配線工事")


# Sheet 2 holds "a" + chr(c) + "b" in A<c> for every control character c, then two texts
# that look like the file format's own escapes.
CONTROL_TEXTS = ["a" + chr(c) + "b" for c in range(1, 32)]
LOOK_ALIKES = ["_x0041_ and _x005F_ stay as typed", "tail\r"]


class ControlCharacters(unittest.TestCase):
    def test_libreoffice_reads_every_text_unchanged(self):
        with open(os.path.join(WORK, "csv", "interop-文字_x0041_.csv"),
                  encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))
        self.assertEqual([r[0] for r in rows], CONTROL_TEXTS)
        self.assertEqual([r[1] for r in rows[:2]], LOOK_ALIKES)

    def test_openpyxl_reads_the_part(self):
        # openpyxl 3.0 returns the format's escapes as they stand (its own unescape()
        # decodes them) and strips every "x005F_", so the look-alikes are checked above.
        ws = openpyxl.load_workbook(XLSX_PATH).worksheets[1]
        self.assertEqual([unescape(ws.cell(c, 1).value) for c in range(1, 32)], CONTROL_TEXTS)

    def test_libreoffice_writes_them_back(self):
        ws = openpyxl.load_workbook(os.path.join(WORK, "roundtrip", "interop.xlsx")).worksheets[1]
        self.assertEqual([unescape(ws.cell(c, 1).value) for c in range(1, 32)], CONTROL_TEXTS)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
