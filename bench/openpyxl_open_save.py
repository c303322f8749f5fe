"""Usage: openpyxl_open_save.py LARGE.xlsx [RUNS]

openpyxl's time to open the workbook bench_open --make wrote, change one cell and save it:
the same work as BM_OpenEditSave100kCells, for comparison (median of RUNS, default 5)."""
import os
import statistics
import sys
import tempfile
import time

import openpyxl


def main():
    path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    out = os.path.join(tempfile.mkdtemp(), "saved.xlsx")
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        wb = openpyxl.load_workbook(path)
        wb.active["A1"] = "edited"
        wb.save(out)
        times.append(time.perf_counter() - start)
    print(f"openpyxl open, edit and save: median {statistics.median(times) * 1000:.0f} ms "
          f"over {runs} runs")


if __name__ == "__main__":
    main()
