"""Usage: check_plan_cli.py CLI WORKDIR

`tarvelo-cli plan` gives back the plan a chart was drawn from: bars of every style on a
seven-block chart (lines of each thickness, arrowheads, sides and heights, fills over
Sundays, bars across blocks, column mode) drawn with `bars`, written out with `plan`, and
drawn again from that plan on the same empty chart give the same sheet and drawing. The
bars' records survive a save by LibreOffice: the plan of its copy is the same. A bar
changed after it was drawn is left out and named. The bars of LibreOffice's copy can still be
moved: `rechart --shift 7` of it draws what the same command draws from our own file.
"""
import os
import shutil
import subprocess
import sys
import zipfile

from readers import XLSX, LibreOffice

PLAN = (
    "from,to,from-column,to-column,row,end-row,style,colour,fill-index,thickness,"
    "start-head,end-head,label,side,height\r\n"
    "2021/4/5,2021/7/20,,,6,6,line,FF0000,20,1,6,6,配線工事,centre,top\r\n"
    "2021/4/20,2021/5/10,,,7,8,line,0000FF,20,3,2,4,器具取付,left,bottom\r\n"
    "2021/5/1,2021/5/20,,,8,9,fill,FF0000,6,1,6,6,試験,right,centre\r\n"
    "2021/6/1,2022/3/31,,,9,9,line,00B050,20,5,3,5,\"幹線, 盤\",centre,top\r\n"
    "2021/9/1,2021/12/31,,,21,22,fill,FF0000,35,1,6,6,長期,centre,bottom\r\n"
    ",,E,J,27,27,line,000000,20,2,1,6,列で,left,top\r\n"
    ",,K,P,43,44,fill,FF0000,44,1,6,6,\"列の \"\"塗り\"\"\",right,bottom\r\n")

# As `plan` writes it back: the progress columns after the others, empty without progress.
WRITTEN = "".join(line + (",progress,actual-from,actual-to,actual-colour,actual-place" if n == 0
                           else ",,,,,") + "\r\n"
                  for n, line in enumerate(PLAN.split("\r\n")[:-1]))


def run(cli, *args):
    return subprocess.run([cli, *args], capture_output=True)


def parts(path):
    with zipfile.ZipFile(path) as z:
        return {n: z.read(n) for n in z.namelist() if not n.startswith("docProps/")}


def main():
    cli, work = sys.argv[1:3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    p = lambda name: os.path.join(work, name)
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    r = run(cli, "chart", "--divisions", "7", "--start", "2021/4/1", "--first-day", "2021/4/1",
            "--output", p("c.xlsx"))
    check(r.returncode == 0, "chart: " + r.stderr.decode())
    with open(p("plan.csv"), "w", encoding="utf-8", newline="") as f:
        f.write(PLAN)
    r = run(cli, "bars", p("c.xlsx"), "--plan", p("plan.csv"), "--output", p("b.xlsx"))
    check(r.returncode == 0, "bars: " + r.stderr.decode())

    r = run(cli, "plan", p("b.xlsx"))
    check(r.returncode == 0 and not r.stderr, "plan: " + r.stderr.decode())
    written = r.stdout.decode("utf-8")
    check(written == WRITTEN, "the plan written is not the plan drawn:\n" + written)
    r = run(cli, "plan", p("b.xlsx"), "--cp932", "--output", p("plan-cp932.csv"))
    check(r.returncode == 0, "plan --cp932: " + r.stderr.decode())
    with open(p("plan-cp932.csv"), "rb") as f:
        check(f.read().decode("cp932") == WRITTEN, "the CP932 plan differs")

    r = run(cli, "bars", p("c.xlsx"), "--plan", p("plan-cp932.csv"), "--output", p("b2.xlsx"))
    check(r.returncode == 0, "bars of the plan written: " + r.stderr.decode())
    first, second = parts(p("b.xlsx")), parts(p("b2.xlsx"))
    check(first.keys() == second.keys(), "other parts")
    for name in first:
        check(first[name] == second.get(name), f"{name} differs when drawn from the plan written")

    with LibreOffice(work) as office:
        office.convert(p("b.xlsx"), [(p("lo/b.xlsx"), XLSX)])
    r = run(cli, "plan", p("lo/b.xlsx"))
    check(r.returncode == 0 and r.stdout.decode("utf-8") == WRITTEN,
          "after LibreOffice's save: " + r.stdout.decode("utf-8") + r.stderr.decode())

    moved = {}
    for name, source in (("ours", p("b.xlsx")), ("lo", p("lo/b.xlsx"))):
        out = p(f"moved-{name}.xlsx")
        r = run(cli, "rechart", source, "--shift", "7", "--output", out)
        check(r.returncode == 0 and not r.stderr, f"rechart --shift of {name}: " + r.stderr.decode())
        moved[name] = (run(cli, "plan", out).stdout.decode("utf-8"),
                       parts(out).get("xl/drawings/drawing1.xml"))
    check(moved["lo"] == moved["ours"], "LibreOffice's copy moves its bars otherwise:\n"
          + moved["lo"][0] + "\n" + moved["ours"][0])
    check(moved["ours"][0].splitlines()[1].startswith("2021/4/12,2021/7/27,"),
          "rechart --shift 7 did not move the bars by a week:\n" + moved["ours"][0])

    # Progress goes into a bar's record by its id or its row, comes back in the plan, and
    # stays with the bar when the chart is made again five days on (the actual dates do not
    # move: they happened). The sheet itself is not touched.
    r = run(cli, "progress", p("b.xlsx"), "--bar", "2", "--percent", "40", "--actual-from",
            "2021/4/21", "--output", p("pr.xlsx"))
    check(r.returncode == 0, "progress --bar: " + r.stderr.decode())
    r = run(cli, "progress", p("pr.xlsx"), "--row", "6", "--percent", "100", "--actual-from",
            "2021/4/5", "--actual-to", "2021/7/22", "--actual-colour", "00b050", "--actual-place",
            "below", "--output", p("pr.xlsx"))
    check(r.returncode == 0, "progress --row: " + r.stderr.decode())
    lines = run(cli, "plan", p("pr.xlsx")).stdout.decode("utf-8").splitlines()
    check(lines[1].endswith(",100,2021/4/5,2021/7/22,00B050,below")
          and lines[2].endswith(",40,2021/4/21,,,"),
          "plan after progress:\n" + "\n".join(lines))
    # Both actual dates give the bar its 実績 bar, a line for each block it crosses (4/5 to
    # 7/22: blocks 1 and 2), green as given; the rest of the workbook is as it was.
    before, after = parts(p("b.xlsx")), parts(p("pr.xlsx"))
    drawing = "xl/drawings/drawing1.xml"
    check(all(before[n] == after[n] for n in before
              if not n.startswith("customXml/item") and n != drawing),
          "progress changed more than the records and the drawing")
    check(after[drawing].count(b"<xdr:twoCellAnchor") - before[drawing].count(b"<xdr:twoCellAnchor") == 2,
          "the actual bar is not two lines")
    check(after[drawing].count(b'<a:srgbClr val="00B050"/>') - before[drawing].count(b'<a:srgbClr val="00B050"/>') == 2,
          "the actual bar is not green")
    r = run(cli, "rechart", p("pr.xlsx"), "--shift", "5", "--output", p("pr5.xlsx"))
    check(r.returncode == 0, "rechart of progress: " + r.stderr.decode())
    lines = run(cli, "plan", p("pr5.xlsx")).stdout.decode("utf-8").splitlines()
    check(lines[1].startswith("2021/4/10,2021/7/25,")
          and lines[1].endswith(",100,2021/4/5,2021/7/22,00B050,below")
          and lines[2].endswith(",40,2021/4/21,,,"), "rechart --shift 5 and progress:\n" + "\n".join(lines))
    # The progress line on an as-of date: drawn, the bars behind listed, every bar still a
    # bar; drawn again for another date, it is replaced, not added.
    r = run(cli, "progress", p("pr.xlsx"), "--as-of", "2021/5/1", "--output", p("line.xlsx"))
    check(r.returncode == 0 and "遅れ: バー 2「器具取付」" in r.stdout.decode("utf-8"),
          "progress --as-of: " + r.stdout.decode("utf-8") + r.stderr.decode())
    r = run(cli, "info", p("line.xlsx"))
    check("進捗線 2021/5/1: 遅れ" in r.stdout.decode("utf-8") and "器具取付" in r.stdout.decode("utf-8"),
          "info with a progress line: " + r.stdout.decode("utf-8"))
    r2 = run(cli, "progress", p("line.xlsx"), "--as-of", "2021/5/3", "--output", p("line2.xlsx"))
    check(r2.returncode == 0, "progress --as-of again: " + r2.stderr.decode())
    anchors = lambda path: parts(path)["xl/drawings/drawing1.xml"].count(b"<xdr:twoCellAnchor")
    check(abs(anchors(p("line2.xlsx")) - anchors(p("line.xlsx"))) <= 3,
          "the progress line was added, not drawn again")
    # Through LibreOffice's save, the line is still found and drawn again, not added.
    with LibreOffice(work) as office:
        office.convert(p("line.xlsx"), [(p("lo/line.xlsx"), XLSX)])
    r = run(cli, "progress", p("lo/line.xlsx"), "--as-of", "2021/5/3", "--output", p("line3.xlsx"))
    check(r.returncode == 0 and abs(anchors(p("line3.xlsx")) - anchors(p("line.xlsx"))) <= 3,
          "after LibreOffice's save the progress line was added, not drawn again: "
          + r.stderr.decode() + f" {anchors(p('line3.xlsx'))} vs {anchors(p('line.xlsx'))}")
    r = run(cli, "plan", p("line2.xlsx"))
    check(r.returncode == 0 and not r.stderr and len(r.stdout.decode("utf-8").splitlines()) == 8,
          "plan with a progress line: " + r.stderr.decode())
    for args, reason in ((["--bar", "2", "--percent", "101"], "0 から 100 までです"),
                         (["--bar", "99", "--percent", "10"], "記録がありません"),
                         (["--row", "12", "--percent", "10"], "12 行目に記録のあるバーがありません"),
                         (["--bar", "2", "--actual-to", "2021/13/1"], "日付ではありません"),
                         (["--bar", "2", "--actual-to", "2021/4/1"], "より前です"),
                         (["--bar", "2", "--actual-place", "under"], "middle, below のどれかです")):
        r = run(cli, "progress", p("pr.xlsx"), *args, "--output", p("bad.xlsx"))
        check(r.returncode == 1 and reason in r.stderr.decode() and not os.path.exists(p("bad.xlsx")),
              f"progress {args}: exit {r.returncode}, {r.stderr.decode()}")

    # A bar drawn over another's fill: the first is no longer whole, and is named.
    with open(p("over.csv"), "w", encoding="utf-8", newline="") as f:
        f.write("from,to,row,style,fill-index,label\r\n2021/5/5,2021/5/8,8,fill,3,上書き\r\n")
    r = run(cli, "bars", p("b.xlsx"), "--plan", p("over.csv"), "--output", p("b3.xlsx"))
    check(r.returncode == 0, "bars over: " + r.stderr.decode())
    r = run(cli, "plan", p("b3.xlsx"))
    lines = r.stdout.decode("utf-8").splitlines()
    check(r.returncode == 0 and len(lines) == 8 and "試験" not in r.stdout.decode("utf-8")
          and "上書き" in lines[-1], "plan after a bar over another:\n" + r.stdout.decode("utf-8"))
    check("試験" in r.stderr.decode("utf-8"), "the changed bar is not named: " + r.stderr.decode())

    for f in failures:
        print("FAIL", f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
