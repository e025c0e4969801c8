"""Configuration workbooks as openpyxl writes and reads them, for the identity page's tests.

  dump FILE         prints the sheets of FILE with their cells (type, value, font size,
                    alignment) as JSON
  make FILE LAYOUT    writes FILE from the JSON LAYOUT: {"sheets": [{"name": ..., "chart": bool,
                    "cells": {"B2": 20031, ...}}], "inline": bool}; with "inline" the texts
                    are stored as inline strings instead of shared ones
"""
import json
import re
import sys
import zipfile

import openpyxl


def dump(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for name in book.sheetnames:
        sheet = book[name]
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    cells[cell.coordinate] = {"type": cell.data_type, "value": cell.value,
                                              "size": cell.font.sz, "h": cell.alignment.horizontal,
                                              "v": cell.alignment.vertical}
        sheets.append({"name": name, "cells": cells})
    json.dump({"sheets": sheets}, sys.stdout)


def inline_strings(path):
    with zipfile.ZipFile(path) as source:
        parts = {name: source.read(name) for name in source.namelist()}
    shared = re.findall(rb"<si><t[^>]*>(.*?)</t></si>", parts.get("xl/sharedStrings.xml", b""), re.S)

    def inline(match):
        attrs, index = match.group(1), int(match.group(2))
        return b"<c" + attrs + b' t="inlineStr"><is><t>' + shared[index] + b"</t></is></c>"

    for name in parts:
        if name.startswith("xl/worksheets/sheet"):
            parts[name] = re.sub(rb'<c([^>]*?) t="s"[^>]*><v>(\d+)</v></c>', inline, parts[name])
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for name, data in parts.items():
            target.writestr(name, data)


def make(path, layout_text):
    layout = json.loads(layout_text)
    book = openpyxl.Workbook()
    book.remove(book.active)
    for entry in layout["sheets"]:
        if entry.get("chart"):
            book.create_chartsheet(entry["name"])
            continue
        sheet = book.create_sheet(entry["name"])
        for ref, value in entry.get("cells", {}).items():
            sheet[ref] = value
    book.save(path)
    if layout.get("inline"):
        inline_strings(path)


if __name__ == "__main__":
    if sys.argv[1] == "dump":
        dump(sys.argv[2])
    else:
        make(sys.argv[2], sys.argv[3])
