"""openpyxl's view of a workbook, for the workbook layer's tests.

  dump FILE   prints the sheets, their page margins, cell values and cell formats of FILE as JSON
  make FILE   writes a configuration-like workbook with openpyxl
"""
import json
import sys

import openpyxl
from openpyxl.cell.cell import TYPE_NUMERIC


def color_of(font):
    color = font.color
    if color is None or color.type != "rgb":
        return None
    return color.rgb


def dump(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for name in book.sheetnames:
        sheet = book[name]
        entry = {"name": name, "kind": type(sheet).__name__, "cells": {}}
        if hasattr(sheet, "iter_rows"):
            m = sheet.page_margins
            entry["margins"] = [m.left, m.right, m.top, m.bottom, m.header, m.footer]
            for row in sheet.iter_rows():
                for cell in row:
                    if cell.value is None:
                        continue
                    entry["cells"][cell.coordinate] = {
                        "type": cell.data_type,
                        "value": cell.value,
                        "size": cell.font.sz,
                        "color": color_of(cell.font),
                        "h": cell.alignment.horizontal,
                        "v": cell.alignment.vertical,
                        "link": cell.hyperlink.target if cell.hyperlink else None,
                    }
        sheets.append(entry)
    json.dump({"sheets": sheets}, sys.stdout)


def make(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "set"
    sheet.append(["Name", "vId", "Value"])
    sheet.append(["Output voltage", 10211, "230.5"])
    sheet["D2"] = True
    sheet["B5"] = 2.5
    sheet["C5"] = "after a gap"
    sheet["E7"] = "=B2*2"   # a formula openpyxl stores without a cached value
    sheet["A9"] = "Ünïcödé ✓ 日本"
    book.create_sheet("Other")["A1"] = "second sheet"
    book.create_chartsheet("Chart")
    book.create_sheet("Last")["C3"] = -1.25e-7
    book.save(path)
    assert sheet["B2"].data_type == TYPE_NUMERIC


if __name__ == "__main__":
    {"dump": dump, "make": make}[sys.argv[1]](sys.argv[2])
