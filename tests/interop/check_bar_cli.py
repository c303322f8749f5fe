"""Usage: check_bar_cli.py CLI WORKDIR

`tarvelo-cli bar` and `bars` as a script uses them: a plan drawn on a seven-block chart (the
same plan in UTF-8 with a byte-order mark and in CP932 gives the same workbook), the
segments and labels read back with openpyxl and the drawing part, the output written over
its input, column mode on a workbook openpyxl wrote, and the errors: exit status, reason,
and no file written. Bars by working days end where the chart's days off put them: over
Golden Week and the new year on a chart with Saturdays, holidays and the customary closures.
"""
import os
import shutil
import subprocess
import sys
import zipfile

import openpyxl

PLAN = ("from,to,row,label,style,colour,thickness,start-head,end-head,side,height,fill-index\r\n"
        "2026/4/3,2026/4/20,6,盤取付,,0000FF,3,2,3,left,bottom,\r\n"
        "2026/5/1,2026/7/10,8,\"照明, 器具\",fill,,,,,right,centre,6\r\n"
        "2026/8/1,2026/12/31,14,配線工事,,,,,,,,\r\n")


def run(cli, *args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def lines_in(path):
    with zipfile.ZipFile(path) as z:
        return sum(z.read(n).decode().count("<xdr:cxnSp") for n in z.namelist()
                   if n.startswith("xl/drawings/drawing"))


def main():
    cli, work = sys.argv[1:3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    p = lambda name: os.path.join(work, name)
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    r = run(cli, "chart", "--divisions", "7", "--first-day", "2026/4/1", "--output", p("c.xlsx"))
    check(r.returncode == 0, "chart: " + r.stderr)
    with open(p("plan-utf8.csv"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + PLAN.encode())
    with open(p("plan-cp932.csv"), "wb") as f:
        f.write(PLAN.encode("cp932"))
    for name in ("utf8", "cp932"):
        r = run(cli, "bars", p("c.xlsx"), "--plan", p(f"plan-{name}.csv"), "--output", p(f"b-{name}.xlsx"))
        check(r.returncode == 0, f"bars {name}: {r.stderr}")
    with zipfile.ZipFile(p("b-utf8.xlsx")) as a, zipfile.ZipFile(p("b-cp932.xlsx")) as b:
        check(all(a.read(n) == b.read(n) for n in a.namelist() if not n.startswith("docProps")),
              "the CP932 plan drew something else than the UTF-8 plan")
    # Bar 1: one segment; bar 2: fill over two blocks; bar 3: block 2 to block 5, four lines.
    check(lines_in(p("b-utf8.xlsx")) == 5, f"{lines_in(p('b-utf8.xlsx'))} lines instead of 5")
    ws = openpyxl.load_workbook(p("b-utf8.xlsx"))["全体工程表"]
    # Days 3..20: an even number of days, so the label is left-aligned whatever the side.
    check(ws["M6"].value == "盤取付" and ws["M6"].alignment.horizontal == "left"
          and ws["M6"].alignment.vertical in (None, "bottom"), "the first bar's label")
    check(ws["AG8"].fill.fgColor.indexed == 13, "the fill of the second bar")
    check(ws["AX8"].value == "照明, 器具" and ws["S15"].value == "照明, 器具",
          "the second bar's labels (a quoted field)")
    check([c for c in ("BK14", "AI21", "AI28", "H35") if ws[c].value == "配線工事"] ==
          ["BK14", "AI21", "AI28", "H35"], "the labels of the continued bar")

    # The output may be the input.
    shutil.copy(p("c.xlsx"), p("same.xlsx"))
    r = run(cli, "bar", p("same.xlsx"), "--output", p("same.xlsx"), "--from", "2026/4/5",
            "--to", "2026/4/9", "--row", "7", "--label", "上書き")
    check(r.returncode == 0 and lines_in(p("same.xlsx")) == 1, "writing over the input: " + r.stderr)

    # Column mode on any workbook, here one openpyxl wrote.
    sample = p("plain.xlsx")
    book = openpyxl.Workbook()
    book.active["A1"] = "表"
    book.save(sample)
    r = run(cli, "bar", sample, "--output", p("plain-bar.xlsx"), "--from-column", "B",
            "--to-column", "D", "--row", "3", "--label", "列")
    check(r.returncode == 0, "column mode: " + r.stderr)
    check(lines_in(p("plain-bar.xlsx")) == 1, "column mode drew no line")
    check(openpyxl.load_workbook(p("plain-bar.xlsx")).active["A1"].value == "表", "column mode lost A1")

    errors = [
        (["bar", p("c.xlsx"), "--output", p("x.xlsx"), "--from", "2026/4/1", "--to", "2026/4/2"], 2, "row"),
        (["bar", p("c.xlsx"), "--output", p("x.xlsx"), "--from", "2026/4/1", "--to", "2026/4/2",
          "--row", "7", "--from-column", "C"], 2, "一緒に使えません"),
        (["bar", p("c.xlsx"), "--output", p("x.xlsx"), "--from", "2026/4/1", "--to", "2026/4/2",
          "--row", "7", "--thickness", "9"], 2, "--thickness"),
        (["bar", p("c.xlsx"), "--output", p("x.xlsx"), "--from", "2020/4/1", "--to", "2020/4/2",
          "--row", "7"], 1, "2026/04/01 から 2027/07/06"),
        (["bar", sample, "--output", p("x.xlsx"), "--from", "2026/4/1", "--to", "2026/4/2",
          "--row", "7"], 1, "--divisions"),
        (["bar", p("missing.xlsx"), "--output", p("x.xlsx"), "--from", "2026/4/1", "--to",
          "2026/4/2", "--row", "7"], 1, "missing.xlsx"),
    ]
    with open(p("bad.csv"), "w", encoding="utf-8") as f:
        f.write("from,to,row\n2026/4/3,2026/4/4,7\n2026/4/3,2026/4/4,abc\n")
    errors.append((["bars", p("c.xlsx"), "--plan", p("bad.csv"), "--output", p("x.xlsx")], 1,
                   "計画の 3 行目: 3 列目 (row)"))
    # Bars given by working days, on a chart whose days off are coloured.
    r = run(cli, "chart", "--first-day", "2026/12/1", "--divisions", "3", "--saturdays",
            "--holidays", "--closed-yearly", "--output", p("w.xlsx"))
    check(r.returncode == 0, "chart of days off: " + r.stderr)
    with open(p("days.csv"), "w", encoding="utf-8") as f:
        f.write("from,days,row,label\n2027/4/23,10,7,GW\n2026/12/25,10,8,年末\n")
    r = run(cli, "bars", p("w.xlsx"), "--plan", p("days.csv"), "--output", p("wd.xlsx"))
    check(r.returncode == 0, "bars by days: " + r.stderr)
    ends = [line.split(",")[:2] for line in run(cli, "plan", p("wd.xlsx")).stdout.splitlines()[1:]]
    check(ends == [["2027/4/23", "2027/5/12"], ["2026/12/25", "2027/1/14"]],
          f"bars by working days end at {ends}")
    errors.append((["bar", p("w.xlsx"), "--output", p("x.xlsx"), "--from", "2027/4/23", "--days",
                    "400", "--row", "7"], 1, "収まりません"))
    errors.append((["bar", p("w.xlsx"), "--output", p("x.xlsx"), "--from", "2027/4/23", "--days",
                    "3", "--to", "2027/5/1", "--row", "7"], 2, "to と days"))

    for args, status, reason in errors:
        r = run(cli, *args)
        check(r.returncode == status and reason in r.stderr,
              f"{' '.join(args[:1] + args[3:])}: exit {r.returncode}, {r.stderr.strip()[:200]}")
        check(not os.path.exists(p("x.xlsx")), f"{args[0]} wrote a file after failing")

    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
