"""The seven-block chart written with XlsxWriter: what a user would script instead."""
import datetime
import sys

import xlsxwriter

from chart_model import FRAME_COL, chart, column_width

PALETTE = {3: "#FF0000", 5: "#0000FF", 19: "#FFFFCC"}
STYLES = {"hair": 7, "thin": 1, "mediumDashDotDot": 12}


def main(path, first):
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("全体工程表")
    wb.add_worksheet()
    wb.add_worksheet()
    formats = {}

    def fmt(props):
        key = tuple(sorted((k, str(v)) for k, v in props.items()))
        if key not in formats:
            formats[key] = wb.add_format(props)
        return formats[key]

    for c in range(1, FRAME_COL + 1):
        ws.set_column(c - 1, c - 1, column_width(c))
    for r in range(100):
        ws.set_row(r, 14.25)
    for (r, c), cell in chart(first).items():
        props = {"font_name": "ＭＳ Ｐ明朝", "font_size": 12 if r == 2 else 10}
        if r >= 4 and c >= 3:
            props["align"] = "center"
        if "fmt" in cell:
            props["num_format"] = cell["fmt"]
        if "font_colour" in cell:
            props["font_color"] = PALETTE[cell["font_colour"]]
        if "fill" in cell:
            props["bg_color"] = PALETTE[cell["fill"]]
        for side, style in cell["borders"].items():
            props[side] = STYLES[style]
        f = fmt(props)
        if "formula" in cell:
            ws.write_formula(r - 1, c - 1, cell["formula"], f, cell["result"])
        elif "value" in cell:
            ws.write(r - 1, c - 1, cell["value"], f)
        else:
            ws.write_blank(r - 1, c - 1, None, f)
    ws.merge_range("B3:B5", "工事項目", fmt({"font_name": "ＭＳ Ｐ明朝", "shrink": True, "align": "center"}))
    ws.set_paper(8)
    ws.set_landscape()
    ws.fit_to_pages(1, 1)
    ws.center_horizontally()
    ws.center_vertically()
    ws.set_margins(left=0, right=15 / 72, top=0, bottom=0)
    ws.set_h_pagebreaks([53])
    wb.close()


if __name__ == "__main__":
    main(sys.argv[1], datetime.date(2021, 4, 1))
