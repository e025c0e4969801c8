"""Writes the openpyxl seeds of fuzz_cfgimport from the panel's own exports.

  UPS_FUZZ_WRITE_SEEDS=DIR ./fuzz_cfgimport     (the exports export-<model>)
  cfgimport_seeds.py DIR                          (beside them, the same workbooks rewritten)

Each seed is the harness's model byte followed by the workbook. From the exports of models 0 and 2:
the workbook as openpyxl saves it, its values as number cells, one with refused rows (a value
out of range, an id twice, an unknown id, a blank value), one without the sheet "set", and one
stored uncompressed so that mutations reach the XML.
"""
import io
import os
import sys
import zipfile

import openpyxl


def seed(folder, name, model, book):
    data = io.BytesIO()
    book.save(data)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(bytes((model,)) + data.getvalue())
    return data.getvalue()


def stored(workbook):
    with zipfile.ZipFile(io.BytesIO(workbook)) as source:
        parts = [(name, source.read(name)) for name in source.namelist()]
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_STORED) as target:
        for name, part in parts:
            target.writestr(name, part)
    return data.getvalue()


def load(folder, name):
    with open(os.path.join(folder, name), "rb") as source:
        raw = source.read()
    return raw[0], openpyxl.load_workbook(io.BytesIO(raw[1:]))


def main(folder):
    for name in ("export-0", "export-2"):
        tag = name[len("export-"):]
        model, book = load(folder, name)
        plain = seed(folder, "openpyxl-" + tag, model, book)
        with open(os.path.join(folder, "stored-" + tag), "wb") as out:
            out.write(bytes((model,)) + stored(plain))

        model, book = load(folder, name)
        sheet = book["set"]
        for (cell,) in sheet.iter_rows(min_row=2, min_col=3, max_col=3):
            try:
                number = float(cell.value)
            except (TypeError, ValueError):
                continue
            cell.value = int(number) if number.is_integer() else number
        seed(folder, "numbers-" + tag, model, book)

        model, book = load(folder, name)
        sheet = book["set"]
        sheet["C2"] = "99999999"
        sheet["B3"] = sheet["B4"].value
        sheet["B5"] = 1
        sheet["C6"] = " "
        seed(folder, "refused-" + tag, model, book)

        model, book = load(folder, name)
        book["set"].title = "Set"
        seed(folder, "nosheet-" + tag, model, book)


if __name__ == "__main__":
    main(sys.argv[1])
