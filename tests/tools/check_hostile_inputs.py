#!/usr/bin/python3
"""tarvelo-cli against arguments, plans and workbooks built to hurt: each case exits with
its status (1 a refusal, 2 a usage error) and a reason in Japanese, prints no control
character it was given, and writes nothing.

Usage: check_hostile_inputs.py TARVELO_CLI WORKDIR
"""
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import zipfile

CLI, WORK = sys.argv[1], sys.argv[2]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
HUGE = "99999999999999999999"


def p(name):
    return os.path.join(WORK, name)


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, timeout=120)


def rewritten(source, target, change):
    """A copy of the package `source` with change(name, bytes) -> bytes applied to each part."""
    with zipfile.ZipFile(source) as a, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as b:
        for name in a.namelist():
            b.writestr(name, change(name, a.read(name)))


def shared(book):
    """The text of a workbook's shared strings (labels are kept there)."""
    with zipfile.ZipFile(book) as z:
        names = z.namelist()
        return z.read("xl/sharedStrings.xml").decode() if "xl/sharedStrings.xml" in names else ""


def plan(text, plans=[]):
    """A plan file of its own for each case."""
    plans.append(text)
    name = p(f"plan{len(plans)}.csv")
    with open(name, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    return name


def with_days(name, value):
    """The three-block chart with `value` in C of each block's day row (4, 20, 37)."""
    def change(part, data):
        if part != "xl/worksheets/sheet1.xml":
            return data
        for row in (4, 20, 37):
            data = re.sub(rb'(<c r="C%d" s="\d+"><v>)\d+(</v>)' % row, rb"\g<1>" + value + rb"\g<2>",
                          data)
        return data
    rewritten(p("c.xlsx"), p(name), change)
    return p(name)


def with_corrupt_count(name):
    """The chart whose end-of-directory record claims 60,000 parts (it holds 11)."""
    data = bytearray(open(p("c.xlsx"), "rb").read())
    end = data.rfind(b"PK\x05\x06")
    data[end + 8:end + 12] = (60000).to_bytes(2, "little") * 2
    with open(p(name), "wb") as f:
        f.write(data)
    return p(name)


def followers_workbook(name, cells):
    """A workbook whose one sheet is a shared formula's master and `cells` - 1 followers,
    1,000 a row: each follower is a few bytes in the file and a formula of its own when read."""
    rows = []
    for r in range(1, cells // 1000 + 1):
        first = '<c r="A1"><f t="shared" ref="A1:ALL%d" si="0">ZZ1+1</f><v>1</v></c>' % (
            cells // 1000) if r == 1 else '<c><f t="shared" si="0"/><v>1</v></c>'
        rows.append('<row r="%d">%s%s</row>' % (r, first, '<c><f t="shared" si="0"/><v>1</v></c>' * 999))
    sheet = ('<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             '<sheetData>' + "".join(rows) + '</sheetData></worksheet>')
    rewritten(p("c.xlsx"), p(name),
              lambda part, data: sheet.encode() if part == "xl/worksheets/sheet1.xml" else data)
    return p(name)


def with_sheet(name, body):
    """The chart's workbook with its first sheet's part replaced by a worksheet of `body`."""
    sheet = ('<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             + body + '</worksheet>')
    rewritten(p("c.xlsx"), p(name),
              lambda part, data: sheet.encode() if part == "xl/worksheets/sheet1.xml" else data)
    return p(name)


def main():
    r = run("chart", "--divisions", "3", "--first-day", "2026/4/1", "--output", p("c.xlsx"))
    assert r.returncode == 0, r.stderr
    chart = p("c.xlsx")
    bar = ["bar", chart, "--output", p("x.xlsx"), "--from", "2026/4/3", "--to", "2026/4/20"]
    bars = lambda text: ["bars", chart, "--output", p("x.xlsx"), "--plan", plan(text)]

    # Sheet names that would drive a terminal: a title escape, and a line end that would
    # forge a sheet line in `info`; the second sheet's part missing, so that opening fails
    # with a message naming it.
    escape_name = "_x001B_]0;owned_x0007__x001B_[2J"
    rewritten(chart, p("escapes.xlsx"), lambda n, d: d.replace(
        b'name="Sheet2"', b'name="' + escape_name.encode() + b'"').replace(
        b'name="Sheet1"', b'name="a_x000A_2_x0009_forged"'))
    rewritten(chart, p("escapes-broken.xlsx"), lambda n, d: d.replace(
        b'name="Sheet2"', b'name="' + escape_name.encode() + b'"').replace(
        b'Target="worksheets/sheet2.xml"', b'Target="worksheets/missing.xml"'))

    cases = [
        # (what, args, exit status, a piece of the reason on standard error)
        ("an unknown command", ["frobnicate"], 2, "chart, info, pdf, resave, bar, bars"),
        ("huge --row", bar + ["--row", HUGE], 2, "--row"),
        ("huge --end-row", bar + ["--row", "7", "--end-row", HUGE], 2, "--end-row"),
        ("huge --thickness", bar + ["--row", "7", "--thickness", HUGE], 2, "--thickness"),
        ("huge --fill-index", bar + ["--row", "7", "--fill-index", "-" + HUGE], 2, "--fill-index"),
        ("huge --start-head", bar + ["--row", "7", "--start-head", HUGE], 2, "--start-head"),
        ("huge --end-head", bar + ["--row", "7", "--end-head", HUGE], 2, "--end-head"),
        ("huge --divisions", bar + ["--row", "7", "--divisions", HUGE], 2, "--divisions"),
        ("--divisions 0", bar + ["--row", "7", "--divisions", "0"], 2, "--divisions"),
        ("--divisions 8", bar + ["--row", "7", "--divisions", "8"], 2, "--divisions"),
        ("huge number in a plan", bars("from,to,row\n2026/4/3,2026/4/4," + HUGE + "\n"), 1,
         "計画の 2 行目: 3 列目 (row)"),
        ("plan label beyond a cell",
         bars("from,to,row,label\n2026/4/3,2026/4/4,7,ok\n2026/4/5,2026/4/6,8," + "x" * 40000 + "\n"),
         1, "計画の 3 行目"),
        ("repeated plan column", bars("from,to,row,row\n2026/4/3,2026/4/4,7,8\n"), 1, "二度目"),
        ("a plan line of thousands of fields", bars("from,to,row\n" + "," * 5000 + "\n"), 1,
         "計画の 2 行目の列が 1024 を超えます"),
        ("empty plan", bars(""), 1, "描くバーがありません"),
        ("plan with its header only", bars("from,to,row\r\n"), 1, "描くバーがありません"),
        ("line ending at the last column",
         ["bar", chart, "--output", p("x.xlsx"), "--from-column", "XFA", "--to-column", "XFD",
          "--row", "40"], 1, "XFC"),
        ("corrupt directory count", ["info", with_corrupt_count("count.xlsx")], 1, "壊れて"),
        # Refused before a cell is read (its colours were read one by one, without end).
        ("a fill of the whole sheet",
         ["bar", chart, "--output", p("x.xlsx"), "--from-column", "A", "--to-column", "XFC",
          "--row", "7", "--end-row", "1048575", "--style", "fill"], 1, "セルを超えます"),
        # The chart's own calendar and what lies below it carry no bar.
        ("a bar on the day row", bar + ["--row", "4"], 1, "4 行目は 1 段目の日付の行です"),
        ("a bar on the month row", bar + ["--row", "3"], 1, "3 行目は 1 段目の月の行です"),
        ("a bar below the chart", bar + ["--row", "70"], 1, "70 行目は工程表の最後"),
        ("a bar continued below the chart",
         ["bar", chart, "--output", p("x.xlsx"), "--from", "2026/4/3", "--to", "2027/4/20",
          "--row", "22"], 1, "56 行目"),
        ("a bar in column mode on the weekday row",
         ["bar", chart, "--output", p("x.xlsx"), "--from-column", "C", "--to-column", "F",
          "--row", "21"], 1, "21 行目は 2 段目の曜日の行です"),
        ("sheet name with escapes in a message", ["info", p("escapes-broken.xlsx")], 1,
         "部品がありません"),
        # Millions of pages: refused with their count before any is painted.
        ("a merge over the whole sheet",
         ["pdf", with_sheet("merged.xlsx", '<sheetData><row r="1"><c r="A1"><v>1</v></c></row>'
                            '</sheetData><mergeCells count="1"><mergeCell ref="A1:XFD1048576"/>'
                            '</mergeCells>'), "--output", p("x.xlsx")], 1,
         "「merged.xlsx」を印刷できません: 印刷すると"),
        ("a page limit of 0", ["pdf", chart, "--output", p("x.xlsx"), "--max-pages", "0"], 2,
         "--max-pages"),
        ("a huge page limit", ["pdf", chart, "--output", p("x.xlsx"), "--max-pages", HUGE], 2,
         "--max-pages"),
    ]
    failures = []
    for what, args, status, reason in cases:
        r = run(*args)
        err = r.stderr.decode("utf-8", "replace")
        if r.returncode != status or reason not in err:
            failures.append(f"{what}: exit {r.returncode}, {err.strip()[:300]}")
        if re.search(r"[\x00-\x08\x0b-\x1f\x7f]", err):
            failures.append(f"{what}: a control character reached standard error")
        if os.path.exists(p("x.xlsx")):
            failures.append(f"{what}: wrote a file after failing")
            os.remove(p("x.xlsx"))

    # Past the memory budget: refused before the parse (the part's document would not fit)
    # and while the cells are read (the parse fits, the formulas do not), in seconds, with
    # nothing written.
    followers = followers_workbook("followers.xlsx", 200_000)
    for budget, what in (("8", "before the parse"), ("20", "while reading")):
        r = subprocess.run([CLI, "resave", followers, "--output", p("x.xlsx")], capture_output=True,
                           timeout=120, env={**os.environ, "TARVELO_MEMORY_BUDGET_MB": budget})
        err = r.stderr.decode("utf-8", "replace")
        if r.returncode != 1 or "大きすぎて開けません" not in err or f"{budget} MB" not in err:
            failures.append(f"a budget of {budget} MB {what}: exit {r.returncode}, {err.strip()[:300]}")
        if os.path.exists(p("x.xlsx")):
            failures.append(f"a budget of {budget} MB {what}: wrote a file")
            os.remove(p("x.xlsx"))
    # Records of millions of tiny elements (a few megabytes zipped) count against the same
    # budget when the workbook is opened: each becomes a record of a kilobyte when read.
    r = run(*bar, "--row", "7")
    assert r.returncode == 0, r.stderr
    records = '<bars xmlns="urn:tarvelo:bars:1">' + "<bar/>" * 2_000_000 + "</bars>"
    rewritten(p("x.xlsx"), p("records.xlsx"), lambda n, d: records.encode()
              if n.startswith("customXml/item") and "Props" not in n else d)
    os.remove(p("x.xlsx"))
    for command in (["plan", p("records.xlsx")],
                    ["bars", p("records.xlsx"), "--plan", plan("from,to,row\n2026/4/3,2026/4/9,9\n"),
                     "--output", p("x.xlsx")],
                    ["rechart", p("records.xlsx"), "--output", p("x.xlsx")]):
        r = subprocess.run([CLI, *command], capture_output=True, timeout=120,
                           env={**os.environ, "TARVELO_MEMORY_BUDGET_MB": "1024"})
        err = r.stderr.decode("utf-8", "replace")
        if r.returncode != 1 or "大きすぎて開けません" not in err:
            failures.append(f"{command[0]} of 2 M tiny records: exit {r.returncode}, {err.strip()[:300]}")
        if os.path.exists(p("x.xlsx")):
            failures.append(f"{command[0]} of 2 M tiny records: wrote a file")
            os.remove(p("x.xlsx"))

    r = run("info", followers)
    if r.returncode != 0:
        failures.append("the followers' workbook within the default budget: " + r.stderr.decode()[:300])

    # Millions of lines of commas are refused at the first, within a bound on memory that
    # the plan held whole first went past (31 M such lines took 3.6 GB). The sanitizers'
    # shadow memory does not fit such a bound: the row is for the plain build.
    if "ASAN_OPTIONS" not in os.environ:
        import resource
        with open(p("commas.csv"), "w", encoding="utf-8", newline="") as f:
            f.write("from,to,row\n" + ",,,,,,\n" * 7_000_000)
        gigabyte = lambda: resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
        r = subprocess.run([CLI, "bars", chart, "--plan", p("commas.csv"), "--output", p("x.xlsx")],
                           capture_output=True, timeout=120, preexec_fn=gigabyte)
        err = r.stderr.decode("utf-8", "replace")
        if r.returncode != 1 or "計画の 2 行目" not in err:
            failures.append(f"a plan of 7 M lines of commas: exit {r.returncode}, {err.strip()[:300]}")
        os.remove(p("commas.csv"))
        if os.path.exists(p("x.xlsx")):
            failures.append("a plan of 7 M lines of commas: wrote a file")
            os.remove(p("x.xlsx"))

    # 5,000 bars read back into a plan, and the chart made again with them, well within the
    # run's bound (each bar's check read every line of the sheet again: 163 s).
    days = [f"2026/4/{d}" for d in range(1, 31)] + [f"2026/5/{d}" for d in range(1, 32)]
    body = "".join(f"{days[i % 60]},{days[i % 60 + 1]},{7 + i % 10}\n" for i in range(5000))
    r = run(*bars("from,to,row\n" + body))
    if r.returncode != 0:
        failures.append("a plan of 5,000 bars: " + r.stderr.decode()[:300])
    else:
        for command in (["plan", p("x.xlsx")], ["rechart", p("x.xlsx"), "--output", p("r.xlsx")]):
            try:
                r = run(*command)
                if r.returncode != 0 or (command[0] == "plan" and r.stdout.count(b"\n") != 5001):
                    failures.append(f"{command[0]} of 5,000 bars: exit {r.returncode}")
            except subprocess.TimeoutExpired:
                failures.append(f"{command[0]} of 5,000 bars took longer than its bound")
        os.remove(p("x.xlsx"))

    # Refused over its own input, the workbook stays as it was.
    shutil.copy(chart, p("same.xlsx"))
    before = open(p("same.xlsx"), "rb").read()
    r = run("bar", p("same.xlsx"), "--output", p("same.xlsx"), "--from", "2026/4/3", "--to",
            "2026/4/20", "--row", "4")
    if r.returncode != 1 or open(p("same.xlsx"), "rb").read() != before:
        failures.append(f"a refused bar over its input: exit {r.returncode}, the file changed")

    # info prints one line a sheet, the names without their control characters.
    r = run("info", p("escapes.xlsx"))
    out = r.stdout.decode("utf-8", "replace")
    lines = out.split("\n")[:-1]
    if r.returncode != 0 or len(lines) != 3 or re.search(r"[\x00-\x08\x0b-\x1f\x7f]", out):
        failures.append(f"info with escapes in sheet names: exit {r.returncode}, {out!r}")
    elif not all(len(line.split("\t")) in (2, 3) for line in lines):
        failures.append(f"info: a sheet name forged a column: {out!r}")

    # Days no calendar holds are not a chart's, and print no garbage dates.
    r = run("info", with_days("days.xlsx", b"46113"))
    assert "(chart)" in r.stdout.decode(), "the day cells were not found to change"
    for value in (b"1E+300", b"-1E+300", b"1000000000000000000"):
        r = run("info", with_days("days.xlsx", value))
        out = r.stdout.decode("utf-8", "replace")
        if r.returncode != 0 or "(chart)" in out:
            failures.append(f"day cells of {value.decode()}: exit {r.returncode}, {out.strip()!r}")

    # A quote inside an unquoted plan field is a character of it.
    r = run(*bars("from,to,row,label\n2026/4/3,2026/4/20,7,ab\"cd\"ef\n"))
    if r.returncode != 0:
        failures.append("a quote inside a field: " + r.stderr.decode()[:300])
    else:
        with zipfile.ZipFile(p("x.xlsx")) as z:
            text = "".join(z.read(n).decode() for n in z.namelist() if n.startswith("xl/"))
        if "ab&quot;cd&quot;ef" not in text and 'ab"cd"ef' not in text:
            failures.append('a quote inside a field: the label is not ab"cd"ef')
        os.remove(p("x.xlsx"))

    # Many closed days over the longest works period the calendar holds: counted at once
    # (each day was tried against every entry: minutes).
    with open(p("closed.txt"), "w", encoding="utf-8") as f:
        for i in range(2000):
            f.write(f"{1900 + i % 8000}/{1 + i % 12}/{1 + i % 28} 休{i}\n{1 + i % 12}/{1 + i % 28} 毎{i}\n")
    r = run("chart", "--first-day", "2026/4/1", "--start", "1900/1/1", "--end", "9999/12/31",
            "--closed", p("closed.txt"), "--output", p("long.xlsx"))
    if r.returncode != 0:
        failures.append(f"closed days over 8,100 years: exit {r.returncode}: {r.stderr.decode()[:200]}")

    # A label is text, whatever it begins with: never a formula in the saved sheet, by a bar,
    # a plan, or a chart made again from one.
    formula = "=cmd|' /C calc'!A0"
    for what, args in (("bar --label", bar + ["--row", "7", "--label", formula]),
                       ("a plan's label", bars('from,to,row,label\n2026/4/3,2026/4/20,7,"'
                                               + formula.replace('"', '""') + '"\n'))):
        r = run(*args)
        if r.returncode != 0:
            failures.append(f"{what} {formula!r}: exit {r.returncode}: {r.stderr.decode()[:200]}")
            continue
        with zipfile.ZipFile(p("x.xlsx")) as z:
            sheet = z.read("xl/worksheets/sheet1.xml").decode()
        if re.search(r"<f>[^<]*cmd\|", sheet) or "cmd|" not in sheet + shared(p("x.xlsx")):
            failures.append(f"{what} {formula!r} was written as a formula")
        r = run("rechart", p("x.xlsx"), "--first-day", "2026/4/1", "--output", p("r.xlsx"))
        with zipfile.ZipFile(p("r.xlsx")) as z:
            if re.search(r"<f>[^<]*cmd\|", z.read("xl/worksheets/sheet1.xml").decode()):
                failures.append(f"{what} {formula!r} became a formula when the chart was made again")
        os.remove(p("x.xlsx"))

    # A plan is meant to be opened in a spreadsheet: a label it would read as a formula has
    # the text prefix there, bars reads the label without it, and plan gives it back so.
    labels = ["=SUM(A1)", "+1", "-2", "@x", "\tタブ", "'=x", "''", "'a", "'", "普通"]
    quoted = lambda l: "'" + l if l[:1] in ("=", "+", "-", "@", "\t") or l[:2] in ("'=", "''") else l
    body = "".join(f'2026/4/{3 + i},2026/4/{4 + i},{7 + i},"{quoted(l)}"\n'
                   for i, l in enumerate(labels))
    r = run(*bars("from,to,row,label\n" + body))
    if r.returncode != 0:
        failures.append("a plan of labels to quote: " + r.stderr.decode()[:300])
    else:
        out = run("plan", p("x.xlsx")).stdout.decode("utf-8")
        rows = list(csv.reader(io.StringIO(out)))
        got = [row[rows[0].index("label")] for row in rows[1:]]
        if got != [quoted(l) for l in labels]:
            failures.append(f"plan gives the labels back as {got!r}")
        if "'=SUM" in shared(p("x.xlsx")) or "=SUM(A1)" not in shared(p("x.xlsx")):
            failures.append("the prefix went into the label's cell")
        os.remove(p("x.xlsx"))

    # plan on a terminal shows a label's escapes as U+FFFD; into a pipe the CSV is exact.
    escape = "\x1b]0;owned\x07\x1b[2J"
    r = run(*bars('from,to,row,label\n2026/4/3,2026/4/20,7,"' + escape + '"\n'))
    if r.returncode == 0:
        import pty
        primary, secondary = pty.openpty()
        done = subprocess.run([CLI, "plan", p("x.xlsx")], stdout=secondary, stderr=subprocess.PIPE,
                              timeout=60)
        os.close(secondary)
        shown = b""
        try:
            while chunk := os.read(primary, 65536):
                shown += chunk
        except OSError:
            pass
        os.close(primary)
        if done.returncode != 0 or b"\x1b" in shown or b"\x07" in shown:
            failures.append(f"plan on a terminal printed the label's escapes: {shown[-120:]!r}")
        piped = run("plan", p("x.xlsx")).stdout
        if escape.encode() not in piped:
            failures.append("plan into a pipe changed the label")
        os.remove(p("x.xlsx"))
    else:
        failures.append("a label with escapes: " + r.stderr.decode()[:200])

    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
