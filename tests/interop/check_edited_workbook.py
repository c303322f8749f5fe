#!/usr/bin/python3
"""A chart edited in its workbook window and saved, read back by openpyxl.

Usage: check_edited_workbook.py EDIT_AND_SAVE WORKDIR
"""
import os
import shutil
import subprocess
import sys
import unittest
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

TOOL, WORK = sys.argv[1], sys.argv[2]
SAVED = os.path.join(WORK, "edited.xlsx")
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def setUpModule():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    subprocess.run([TOOL, SAVED], check=True, timeout=60)


class EditedWorkbook(unittest.TestCase):
    def test_typed_name_and_chart_kept(self):
        ws = openpyxl.load_workbook(SAVED).worksheets[0]
        self.assertEqual(ws.title, "全体工程表")
        self.assertEqual(ws["B7"].value, "幹線工事")
        self.assertEqual(ws["C4"].value, 44287)
        self.assertEqual(ws["C29"].value, 44287 + 66)
        self.assertEqual(ws.freeze_panes, "C6")

    def test_one_line_left(self):
        with zipfile.ZipFile(SAVED) as z:
            root = ET.fromstring(z.read("xl/drawings/drawing1.xml"))
        lines = root.findall(".//" + A + "ln")
        self.assertEqual(len(lines), 1)
        self.assertEqual(lines[0].find(A + "tailEnd").get("type"), "triangle")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
