"""Usage: resave_openpyxl.py IN.xlsx OUT.xlsx

openpyxl's load and save of a workbook, unchanged: the peer of `tarvelo-cli resave`."""
import sys

import openpyxl

openpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])
