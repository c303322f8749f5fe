"""The outside readers the interop checks use: LibreOffice headless and poppler.

LibreOffice takes seconds to start, most of a check's time: a check starts one and has it
load each workbook once and store it in every format it needs (LibreOffice.convert).
"""
import os
import subprocess
import tempfile
import time

import uno  # python3-uno: drives the running LibreOffice
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

CSV_FILTER = "Text - txt - csv (StarCalc)"
# Comma, double quote, UTF-8, from row 1, ..., cell texts as shown; the last field -1 writes
# every sheet to NAME-SHEET.csv.
CSV_UTF8 = "44,34,76,1,,0,false,true,true"
CSV_ALL_SHEETS = CSV_UTF8 + ",false,false,-1"
PDF = ("calc_pdf_Export", "")
XLSX = ("Calc MS Excel 2007 XML", "")


def _property(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


class LibreOffice:
    """One headless LibreOffice, in a Japanese locale (weekday names in kanji), with a
    profile of its own under `work`; use it in a `with` block."""

    def __init__(self, work):
        self.work = work

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="lo-profile-", dir=self.work)
        pipe = "tarvelo-" + os.path.basename(self.profile)
        env = dict(os.environ, LC_ALL="ja_JP.UTF-8", LANG="ja_JP.UTF-8")
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
             "-env:UserInstallation=file://" + self.profile,
             f"--accept=pipe,name={pipe};urp;StarOffice.ComponentContext"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + 180
        while True:
            try:
                context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                break
            except NoConnectException:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("LibreOffice did not start")
                time.sleep(0.1)
        self.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        return self

    def convert(self, source, targets):
        """Loads `source` once and stores it as each (path, (filter, options)) of `targets`."""
        doc = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(source)), "_blank", 0,
            (_property("Hidden", True), _property("ReadOnly", True)))
        if doc is None:
            raise RuntimeError(f"LibreOffice could not load {source}")
        try:
            for path, (name, options) in targets:
                os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
                props = [_property("FilterName", name), _property("Overwrite", True)]
                if options:
                    props.append(_property("FilterOptions", options))
                doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(path)), tuple(props))
        finally:
            doc.close(True)

    def print_sheet(self, source, sheet, path):
        """Prints the one sheet named `sheet` of `source` to the PDF `path` (LibreOffice prints
        every sheet of a workbook: the others are taken out of its copy in memory first)."""
        doc = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(source)), "_blank", 0,
            (_property("Hidden", True),))
        if doc is None:
            raise RuntimeError(f"LibreOffice could not load {source}")
        try:
            sheets = doc.Sheets
            for name in list(sheets.ElementNames):
                if name != sheet:
                    sheets.removeByName(name)
            os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
            doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(path)),
                           (_property("FilterName", PDF[0]), _property("Overwrite", True)))
        finally:
            doc.close(True)

    def __exit__(self, *exc):
        try:
            self.desktop.terminate()
        except Exception:  # noqa: BLE001 - it may already be gone; the wait below decides
            pass
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        return False


def csv_filter(options=CSV_UTF8):
    return (CSV_FILTER, options)


def pdf_info(path):
    """pdfinfo's fields: {"Pages": "1", "Page size": "1190.55 x 841.89 pts (A3)", ...}."""
    out = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    return {k.strip(): v.strip() for k, v in (l.split(":", 1) for l in out.splitlines() if ":" in l)}


def page_points(info):
    """The page's width and height in points."""
    w, _, h = info["Page size"].split()[:3]
    return float(w), float(h)
