"""Prints an .xls workbook as JSON, read by xlrd (an independent reader of BIFF8).

xls_dump.py FILE             every cell of every sheet
xls_dump.py FILE S,R,C ...   sheet sizes and only the named cells
"""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)


def cell_json(sheet, r, c):
    cell = sheet.cell(r, c)
    xf = book.xf_list[cell.xf_index]
    return {
        "type": cell.ctype,
        "value": cell.value,
        "format": book.format_map[xf.format_key].format_str,
        "bold": book.font_list[xf.font_index].weight >= 700,
    }


out = {"sheets": []}
picked = sys.argv[2:]
for sheet in book.sheets():
    entry = {"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols}
    if not picked:
        entry["rows"] = [[cell_json(sheet, r, c) for c in range(sheet.ncols)] for r in range(sheet.nrows)]
    out["sheets"].append(entry)
if picked:
    out["cells"] = {}
    for spec in picked:
        s, r, c = (int(x) for x in spec.split(","))
        out["cells"][spec] = cell_json(book.sheet_by_index(s), r, c)
print(json.dumps(out, ensure_ascii=False))
