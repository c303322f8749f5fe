"""Usage: large_workbook.py CELLS shared|inline OUT.xlsx

Writes a workbook of one sheet holding CELLS cells, ten a row: five numbers and five texts
(texts from a pool of 10,000, as shared strings or inline strings), with its XML written
directly, so that making a million cells takes seconds. The benchmarks' large input."""
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
COLUMNS = "ABCDEFGHIJ"
POOL = 10000


def text_of(n):
    return "工事項目 %d" % (n % POOL)


def sheet_xml(cells, inline):
    rows = (cells + 9) // 10
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           '<worksheet xmlns="%s" xmlns:r="%s"><dimension ref="A1:J%d"/>'
           '<sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>'
           '<sheetFormatPr defaultRowHeight="15"/><sheetData>' % (MAIN, REL, rows)]
    n = 0
    for r in range(1, rows + 1):
        out.append('<row r="%d" spans="1:10">' % r)
        for c in range(10):
            if n == cells:
                break
            ref = "%s%d" % (COLUMNS[c], r)
            if c < 5:
                out.append('<c r="%s"><v>%d</v></c>' % (ref, r * 10 + c))
            elif inline:
                out.append('<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text_of(n)))
            else:
                out.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, n % POOL))
            n += 1
        out.append("</row>")
    out.append('</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" '
               'header="0.3" footer="0.3"/></worksheet>')
    return "".join(out)


def main():
    cells, kind, path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    inline = kind == "inline"
    strings = "" if inline else (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="%s" count="%d" '
        'uniqueCount="%d">%s</sst>' % (MAIN, cells // 2, POOL,
                                       "".join("<si><t>%s</t></si>" % text_of(i)
                                               for i in range(POOL))))
    types = ['<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
             'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-'
             'officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/'
             'sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.'
             'spreadsheetml.worksheet+xml"/>']
    rels = ['<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
            '2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>']
    if strings:
        types.append('<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.'
                     'openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>')
        rels.append('<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/'
                    'officeDocument/2006/relationships/sharedStrings" '
                    'Target="sharedStrings.xml"/>')
    head = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", head + '<Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types">%s</Types>' % "".join(types))
        z.writestr("_rels/.rels", head + '<Relationships xmlns="%s"><Relationship Id="rId1" '
                   'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                   'officeDocument" Target="xl/workbook.xml"/></Relationships>' % PKG)
        z.writestr("xl/workbook.xml", head + '<workbook xmlns="%s" xmlns:r="%s"><sheets>'
                   '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'
                   % (MAIN, REL))
        z.writestr("xl/_rels/workbook.xml.rels", head + '<Relationships xmlns="%s">%s'
                   '</Relationships>' % (PKG, "".join(rels)))
        z.writestr("xl/worksheets/sheet1.xml", sheet_xml(cells, inline))
        if strings:
            z.writestr("xl/sharedStrings.xml", strings)


if __name__ == "__main__":
    main()
