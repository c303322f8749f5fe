#!/usr/bin/python3
"""tarvelo-cli chart, looked at from outside: exit codes, no file on failure, and a
seven-block chart that openpyxl reads cell by cell and LibreOffice prints as one A3
landscape page.

Usage: check_chart_cli.py TARVELO_CLI WORKDIR
"""
import os
import shutil
import subprocess
import sys
import unittest

import openpyxl

from readers import CSV_UTF8, page_points, pdf_info, soffice

CLI, WORK = sys.argv[1], sys.argv[2]
CHART = os.path.join(WORK, "c.xlsx")


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=60)


def setUpModule():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    done = run("chart", "--first-day", "2021/4/1", "--divisions", "7", "--output", CHART)
    assert done.returncode == 0, done.stderr
    for fmt in ("pdf", CSV_UTF8):
        soffice(CHART, fmt, WORK, os.path.join(WORK, "lo-profile"))


class CommandLine(unittest.TestCase):
    def test_help_in_both_languages(self):
        done = run("--help")
        self.assertEqual(done.returncode, 0)
        for word in ("--first-day", "--no-sunday", "開始日", "division count"):
            self.assertIn(word, done.stdout)

    def test_failures_leave_no_file(self):
        for args, reason in ((["--first-day", "****/**/**"], "****/**/**"), (["--divisions", "8"], "1..7"),
                             (["--divisions", "x"], "x")):
            out = os.path.join(WORK, "failed.xlsx")
            done = run("chart", *args, "--output", out)
            self.assertEqual(done.returncode, 1, args)
            self.assertIn("エラーがありましたので中止しました", done.stderr)
            self.assertIn(reason, done.stderr)
            self.assertFalse(os.path.exists(out))

    def test_pdf_from_the_command_line(self):
        pdf = os.path.join(WORK, "printed.pdf")
        done = run("chart", "--first-day", "2021/4/1", "--divisions", "3", "--output",
                   os.path.join(WORK, "printed.xlsx"), "--pdf", pdf)
        self.assertEqual(done.returncode, 0, done.stderr)
        info = pdf_info(pdf)
        self.assertEqual(info["Pages"], "1")
        self.assertEqual(info["Page size"], "1191 x 842 pts (A3)")

    def test_usage_errors(self):
        self.assertEqual(run("chart").returncode, 2)
        self.assertEqual(run("chart", "--output").returncode, 2)
        self.assertEqual(run("chart", "--colour", "x", "--output", "y.xlsx").returncode, 2)


class SevenBlockChart(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wb = openpyxl.load_workbook(CHART)
        cls.ws = cls.wb.worksheets[0]

    def test_sheets_and_page(self):
        self.assertGreaterEqual(len(self.wb.worksheets), 3)
        self.assertEqual(self.ws.title, "全体工程表")
        self.assertEqual(int(self.ws.page_setup.paperSize), 8)
        self.assertEqual(self.ws.page_setup.orientation, "landscape")
        self.assertEqual([b.id for b in self.ws.row_breaks.brk], [53])

    def test_blocks(self):
        ws = self.ws
        first = 44287  # 2021/04/01
        for j, m in enumerate((3, 10, 17, 24, 31, 38, 45)):
            self.assertEqual(ws.cell(m + 1, 3).value, first + 66 * j)
            self.assertEqual(ws.cell(m + 1, 68).value, first + 66 * j + 65)
            self.assertEqual(ws.cell(m + 1, 3).number_format, "d")
            self.assertEqual(ws.cell(m + 2, 3).value, '=TEXT(C%d,"aaa")' % (m + 1))
            self.assertEqual(ws.cell(m, 3).border.top.style, "mediumDashDotDot")
            self.assertEqual(ws.cell(m + 2, 3).border.bottom.style, "mediumDashDotDot")
        self.assertEqual(ws["C3"].value, "4月")
        self.assertEqual(ws["C6"].border.top.style, None)  # first item row: under the weekday rule
        self.assertEqual(ws["C7"].border.top.style, "thin")
        self.assertEqual(ws["C48"].border.top.style, None)
        self.assertEqual(ws["C49"].border.top.style, "thin")
        self.assertEqual(ws["D46"].border.left.style, "hair")
        self.assertEqual(ws["BQ30"].border.left.style, "mediumDashDotDot")

    def test_pdf_is_one_a3_landscape_page(self):
        info = pdf_info(os.path.join(WORK, "c.pdf"))
        self.assertEqual(info["Pages"], "1")
        w, h = page_points(info)
        self.assertAlmostEqual(w, 1190.55, delta=2)
        self.assertAlmostEqual(h, 841.89, delta=2)

    def test_libreoffice_shows_days_and_weekdays(self):
        with open(os.path.join(WORK, "c.csv"), encoding="utf-8") as f:
            rows = [line.rstrip("\n").split(",") for line in f]
        self.assertEqual(rows[3][2:6], ["1", "2", "3", "4"])
        self.assertEqual(rows[4][2:6], ["木", "金", "土", "日"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
