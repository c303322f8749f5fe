"""The seven-block process chart as plain data (values, formats, widths, page set-up), for
the comparison scripts that write it with a Python library instead of tarvelo-cli."""
import datetime

BLOCKS7 = [(3, 9), (10, 16), (17, 23), (24, 30), (31, 37), (38, 44), (45, 52)]
FIRST_COL, LAST_COL, FRAME_COL = 3, 68, 69
EXCEL_EPOCH = datetime.date(1899, 12, 30)


def col_name(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


def chart(first_day):
    """Cells as {(row, col): dict(value=..., fmt=..., font_colour=..., fill=..., borders={...})}."""
    cells = {}

    def cell(r, c):
        return cells.setdefault((r, c), {"borders": {}})

    cell(2, 3)["value"] = "現場名 【 〇〇〇〇新築電気設備工事 】 作業所"
    cell(2, 28)["value"] = "工期  :  着工【 %s 】～ 完成【  】" % first_day.strftime("%Y/%-m/%-d")
    cell(2, 57)["value"] = "〇〇〇〇株式会社"
    cell(3, 2)["value"] = "工事項目"
    day = first_day
    for m, e in BLOCKS7:
        for i in range(66):
            c = FIRST_COL + i
            d = cell(m + 1, c)
            d["value"] = (day - EXCEL_EPOCH).days
            d["fmt"] = "d"
            w = cell(m + 2, c)
            w["formula"] = '=TEXT(%s%d,"aaa")' % (col_name(c), m + 1)
            wd = day.weekday()
            w["result"] = "月火水木金土日"[wd]
            if wd == 5:
                w["font_colour"] = 5
            if wd == 6:
                w["font_colour"] = 3
                for r in range(m + 2, e + 1):
                    cell(r, c)["fill"] = 19
            if day.day == 1 or i == 0:
                cell(m, c)["value"] = "%d月" % day.month
            if day.day == 1:
                cell(m, c)["borders"]["left"] = "hair"
            day += datetime.timedelta(days=1)
        for r in range(m + 4, e + 1):
            for c in range(FIRST_COL, LAST_COL + 1):
                cell(r, c)["borders"]["top"] = "thin"
        for r in range(m + 1, e + 1):
            for c in range(FIRST_COL + 1, LAST_COL + 1):
                cell(r, c)["borders"]["left"] = "hair"
        for r in (m, m + 1, m + 2):
            for c in range(FIRST_COL, LAST_COL + 1):
                cell(r, c)["borders"]["top"] = "mediumDashDotDot"
        for c in range(FIRST_COL, LAST_COL + 1):
            cell(m + 2, c)["borders"]["bottom"] = "mediumDashDotDot"
    for c in range(2, LAST_COL + 1):
        cell(3, c)["borders"]["top"] = "mediumDashDotDot"
        cell(52, c)["borders"]["bottom"] = "mediumDashDotDot"
    for r in range(3, 53):
        cell(r, 2)["borders"]["left"] = "mediumDashDotDot"
        cell(r, 2)["borders"]["right"] = "mediumDashDotDot"
        cell(r, FRAME_COL)["borders"]["left"] = "mediumDashDotDot"
    cell(5, 2)["borders"]["bottom"] = "mediumDashDotDot"
    return cells


def column_width(c):
    return {1: 2, 2: 11, FRAME_COL: 1}.get(c, 2)
