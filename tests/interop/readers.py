"""The outside readers the interop checks use: LibreOffice headless and poppler."""
import os
import subprocess

CSV_UTF8 = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"


def soffice(source, fmt, outdir, profile_dir):
    """Converts `source` with LibreOffice in a Japanese locale (weekday names in kanji)."""
    env = dict(os.environ, LC_ALL="ja_JP.UTF-8", LANG="ja_JP.UTF-8")
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + profile_dir,
                    "--convert-to", fmt, "--outdir", outdir, source],
                   check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=180)


def pdf_info(path):
    """pdfinfo's fields: {"Pages": "1", "Page size": "1190.55 x 841.89 pts (A3)", ...}."""
    out = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    return {k.strip(): v.strip() for k, v in (l.split(":", 1) for l in out.splitlines() if ":" in l)}


def page_points(info):
    """The page's width and height in points."""
    w, _, h = info["Page size"].split()[:3]
    return float(w), float(h)
