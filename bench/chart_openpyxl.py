"""The seven-block chart written with openpyxl: what a user would script instead."""
import datetime
import sys

import openpyxl
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.worksheet.pagebreak import Break

from chart_model import FRAME_COL, chart, col_name, column_width

PALETTE = {3: "FFFF0000", 5: "FF0000FF", 19: "FFFFFFCC"}


def main(path, first):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "全体工程表"
    wb.create_sheet()
    wb.create_sheet()
    for c in range(1, FRAME_COL + 1):
        ws.column_dimensions[col_name(c)].width = column_width(c)
    for r in range(1, 101):
        ws.row_dimensions[r].height = 14.25
    fonts, sides = {}, {}
    for (r, c), cell in chart(first).items():
        x = ws.cell(r, c)
        if "formula" in cell:
            x.value = cell["formula"]
        elif "value" in cell:
            x.value = cell["value"]
        key = (12 if r == 2 else 10, cell.get("font_colour"))
        if key not in fonts:
            fonts[key] = Font(name="ＭＳ Ｐ明朝", size=key[0],
                              color=PALETTE[key[1]] if key[1] else None)
        x.font = fonts[key]
        if r >= 4 and c >= 3:
            x.alignment = Alignment(horizontal="center")
        if "fmt" in cell:
            x.number_format = cell["fmt"]
        if "fill" in cell:
            x.fill = PatternFill("solid", fgColor=PALETTE[cell["fill"]])
        if cell["borders"]:
            x.border = Border(**{side: sides.setdefault(style, Side(style=style))
                                 for side, style in cell["borders"].items()})
    ws.merge_cells("B3:B5")
    ws.page_setup.paperSize = 8
    ws.page_setup.orientation = "landscape"
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_setup.fitToWidth = ws.page_setup.fitToHeight = 1
    ws.print_options.horizontalCentered = ws.print_options.verticalCentered = True
    ws.page_margins.left = ws.page_margins.top = ws.page_margins.bottom = 0
    ws.page_margins.right = 15 / 72
    ws.row_breaks.append(Break(id=53))
    wb.save(path)


if __name__ == "__main__":
    main(sys.argv[1], datetime.date(2021, 4, 1))
