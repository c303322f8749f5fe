#!/usr/bin/python3
"""tarvelo-cli chart, looked at from outside: exit codes, no file on failure, and a
seven-block chart that openpyxl reads cell by cell and LibreOffice prints as one A3
landscape page.

Usage: check_chart_cli.py TARVELO_CLI WORKDIR
"""
import os
import shutil
import stat
import subprocess
import sys
import unittest

import openpyxl

from readers import PDF, LibreOffice, csv_filter, page_points, pdf_info

CLI, WORK = sys.argv[1], sys.argv[2]
CHART = os.path.join(WORK, "c.xlsx")


def run(*args, env=None):
    return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=60, env=env)


def snapshot(folder):
    """Every entry of a folder with its content (or kind) and permission bits."""
    found = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        mode = os.lstat(path).st_mode & 0o7777
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as f:
                found[name] = (f.read(), mode)
        else:
            found[name] = ("link" if os.path.islink(path) else "other", mode)
    return found


def setUpModule():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    done = run("chart", "--first-day", "2021/4/1", "--divisions", "7", "--output", CHART)
    assert done.returncode == 0, done.stderr
    with LibreOffice(WORK) as lo:
        lo.convert(CHART, [(os.path.join(WORK, "c.pdf"), PDF), (os.path.join(WORK, "c.csv"), csv_filter())])


class CommandLine(unittest.TestCase):
    def test_help_in_both_languages(self):
        done = run("--help")
        self.assertEqual(done.returncode, 0)
        for word in ("--first-day", "--no-sunday", "--holidays", "開始日", "division count"):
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

    def test_two_digit_year(self):
        out = os.path.join(WORK, "short-year.xlsx")
        done = run("chart", "--first-day", "21/4/1", "--output", out)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(openpyxl.load_workbook(out).worksheets[0]["C4"].value, 44287)

    def test_no_noise_from_qt(self):
        env = {k: v for k, v in os.environ.items() if k not in ("XDG_RUNTIME_DIR", "QT_QPA_PLATFORM")}
        done = run("chart", "--output", os.path.join(WORK, "quiet.xlsx"), "--pdf",
                   os.path.join(WORK, "quiet.pdf"), env=env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "")

    def test_holidays(self):
        plain, coloured = (os.path.join(WORK, name) for name in ("gw.xlsx", "gw-holidays.xlsx"))
        for out, extra in ((plain, []), (coloured, ["--holidays"])):
            done = run("chart", "--first-day", "2026/4/1", *extra, "--output", out)
            self.assertEqual(done.returncode, 0, done.stderr)
        a, b = (openpyxl.load_workbook(p).worksheets[0] for p in (plain, coloured))
        # 昭和の日, 憲法記念日 (a Sunday), みどりの日, こどもの日, 振替休日: April 29 is column 31.
        # The file's colour indexes are the palette's plus 7 (pale yellow 19, red 3).
        holidays = {31, 35, 36, 37, 38}
        for col in range(3, 69):
            for row in (5, 30, 52):
                fill = b.cell(row, col).fill.fgColor.indexed if b.cell(row, col).fill.fill_type else None
                if col in holidays:
                    self.assertEqual(fill, 26, (row, col))
                else:
                    self.assertEqual(fill, a.cell(row, col).fill.fgColor.indexed
                                     if a.cell(row, col).fill.fill_type else None, (row, col))
            red = b.cell(5, col).font.color is not None and b.cell(5, col).font.color.indexed == 10
            self.assertEqual(red, col in holidays or (col - 3) % 7 == 4, col)  # Sundays from April 5

    def test_usage_errors(self):
        self.assertEqual(run("chart").returncode, 2)
        self.assertEqual(run("chart", "--output").returncode, 2)
        self.assertEqual(run("chart", "--colour", "x", "--output", "y.xlsx").returncode, 2)


class ExistingFilesStayWhole(unittest.TestCase):
    """A failed run changes no existing file and leaves nothing behind."""

    CASES = [
        # (name, set-up, arguments, exit status, words in the message)
        ("same path twice", "book", ["--output", "c.xlsx", "--pdf", "c.xlsx"], 2, "--pdf"),
        ("same file, two spellings", "book", ["--output", "c.xlsx", "--pdf", "./c.xlsx"], 2, "--pdf"),
        ("read-only workbook", "book-ro", ["--output", "c.xlsx"], 1, "読み取り専用"),
        ("read-only PDF beside a workbook", "book pdf-ro",
         ["--output", "c.xlsx", "--pdf", "c.pdf"], 1, "c.pdf"),
        ("PDF into a missing folder", "book", ["--output", "c.xlsx", "--pdf", "no/c.pdf"], 1,
         "フォルダがありません"),
        ("workbook over a folder", "dir", ["--output", "d"], 1, "通常のファイルではありません"),
        ("date out of range", "book pdf",
         ["--output", "c.xlsx", "--pdf", "c.pdf", "--first-day", "1800/1/1"], 1, "1800/01/01"),
        ("division count", "book", ["--output", "c.xlsx", "--divisions", "x"], 1, "x"),
        ("division count beyond int", "book", ["--output", "c.xlsx", "--divisions", "99999999999"],
         1, "1 から 7"),
        ("workbook over a FIFO", "fifo", ["--output", "f"], 1, "通常のファイルではありません"),
        ("workbook over a device", "", ["--output", "/dev/null"], 1, "通常のファイルではありません"),
        ("workbook through a dangling link, with a PDF", "dangling",
         ["--output", "l.xlsx", "--pdf", "c.pdf"], 1, "リンク先をたどれません"),
        ("text longer than a cell", "book", ["--output", "c.xlsx", "--company", "x" * 40000], 2,
         "--company"),
        ("unknown option quoted short", "", ["--" + "y" * 200], 2, "y" * 78 + "…"),
    ]

    def test_cases(self):
        for name, setup, args, status, words in self.CASES:
            with self.subTest(name):
                folder = os.path.join(WORK, "safe", name.replace(" ", "-").replace(",", ""))
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                for item in setup.split():
                    path = os.path.join(folder, {"book": "c.xlsx", "book-ro": "c.xlsx", "pdf": "c.pdf",
                                                 "pdf-ro": "c.pdf", "dir": "d", "fifo": "f",
                                                 "dangling": "l.xlsx"}[item])
                    if item == "dir":
                        os.mkdir(path)
                        continue
                    if item == "fifo":
                        os.mkfifo(path)
                        continue
                    if item == "dangling":
                        os.symlink("nowhere/x.xlsx", path)
                        continue
                    with open(path, "wb") as f:
                        f.write(b"old " + item.encode())
                    os.chmod(path, 0o444 if item.endswith("-ro") else 0o640)
                before = snapshot(folder)
                done = subprocess.run([CLI, "chart", *args], capture_output=True, text=True,
                                      timeout=60, cwd=folder)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertIn(words, done.stderr)
                self.assertNotIn("y" * 81, done.stderr)
                self.assertEqual(snapshot(folder), before)
        self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode))

    def test_what_is_there_is_replaced_in_place(self):
        folder = os.path.join(WORK, "in-place")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        private, real = os.path.join(folder, "private.xlsx"), os.path.join(folder, "real.pdf")
        for path in (private, real):
            with open(path, "wb") as f:
                f.write(b"old")
        os.chmod(private, 0o600)
        os.symlink("real.pdf", os.path.join(folder, "link.pdf"))
        long_name = os.path.join(folder, "長" * 81 + "xxx.xlsx")  # 251 bytes
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env["QT_QPA_PLATFORM"] = "xcb"  # printing never needs a display
        done = run("chart", "--work", "-h", "--output", private, "--pdf",
                   os.path.join(folder, "link.pdf"), env=env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(os.stat(private).st_mode & 0o777, 0o600)
        self.assertTrue(os.path.islink(os.path.join(folder, "link.pdf")))
        with open(real, "rb") as f:
            self.assertTrue(f.read().startswith(b"%PDF"))
        self.assertIn("-h", openpyxl.load_workbook(private).worksheets[0]["C2"].value)
        self.assertEqual(len(os.path.basename(long_name).encode()), 251)
        done = run("chart", "--output", long_name)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sorted(os.listdir(folder)),
                         sorted(["private.xlsx", "real.pdf", "link.pdf", os.path.basename(long_name)]))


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
