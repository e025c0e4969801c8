#!/usr/bin/python3
"""Generates cfg/proto.db and cfg/language.json from resources/config.

Usage: cfggen.py --src <resources/config> --out <program folder>/cfg
Exit code 1 with one line per fault on stderr when the sources are inconsistent.
"""

import argparse
import json
import os
import sqlite3
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cfgsource  # noqa: E402

DEVPROTO_SQL = """CREATE TABLE DEVPROTO (
    id INTEGER PRIMARY KEY, devType INTEGER, protoId INTEGER, vId INTEGER,
    vNameId INTEGER, vType INTEGER, vPrec INTEGER, vUnit INTEGER, dBase INTEGER,
    aLevel INTEGER, north INTEGER, disp INTEGER, map TEXT, max REAL, min REAL,
    def TEXT, auth INTEGER, rFunc TEXT, rAddr INTEGER, rCycl INTEGER, wFunc TEXT,
    wAddr INTEGER, pvType INTEGER, bytes INTEGER, sBit INTEGER, eBit INTEGER,
    coff REAL, bID INTEGER, reuse INTEGER, reOff INTEGER, joint TEXT,
    UNIQUE (devType, protoId, vId))"""

GROUP_SQL = """CREATE TABLE PROTOGROUP (
    devType INTEGER NOT NULL, proto INTEGER NOT NULL, entry TEXT NOT NULL,
    pos INTEGER NOT NULL,
    f0 INTEGER NOT NULL, f1 INTEGER NOT NULL, f2 INTEGER NOT NULL, f3 INTEGER NOT NULL,
    f4 INTEGER NOT NULL, f5 INTEGER NOT NULL, f6 INTEGER NOT NULL, f7 INTEGER NOT NULL,
    f8 INTEGER NOT NULL, f9 INTEGER NOT NULL,
    PRIMARY KEY (devType, proto, entry, pos))"""

PARA_SQL = """CREATE TABLE PROTOPARA (
    devType INTEGER NOT NULL, proto INTEGER NOT NULL, entry TEXT NOT NULL,
    pos INTEGER NOT NULL, idx INTEGER NOT NULL,
    auxText1 TEXT NOT NULL, auxInt1 INTEGER NOT NULL, auxInt2 INTEGER NOT NULL,
    varID INTEGER NOT NULL, auxText2 TEXT NOT NULL, nameWord INTEGER NOT NULL,
    auxInt3 INTEGER NOT NULL, unitWord INTEGER NOT NULL, editType INTEGER NOT NULL,
    items TEXT NOT NULL, maxValue REAL NOT NULL, minValue REAL NOT NULL,
    auxInt4 INTEGER NOT NULL, nameIndex INTEGER NOT NULL, auxFloat1 REAL NOT NULL,
    value TEXT NOT NULL, auxText3 TEXT NOT NULL,
    PRIMARY KEY (devType, proto, entry, pos, idx))"""


def used_word_numbers(devproto, groups):
    """(word number, where) of every name, unit, item and group name word."""
    used = []
    for rows in devproto.values():
        for row in rows:
            for n in [row["vNameId"], row["vUnit"]] + row["items"]:
                if n:
                    used.append((n, row["where"]))
    for groups_of_key in groups.values():
        for group in groups_of_key:
            if group["f1"]:
                used.append((group["f1"], group["where"]))
    return used


def check_words(devproto, groups, numbers):
    faults = []
    for n, where in used_word_numbers(devproto, groups):
        texts = numbers.get(n)
        if texts is None or not all(texts):
            faults.append("%s: word %d has no text in every language" % (where, n))
    return sorted(set(faults))


def write_db(path, devproto, groups):
    tmp = path + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    con = sqlite3.connect(tmp)
    with con:
        con.execute(DEVPROTO_SQL)
        con.execute(GROUP_SQL)
        con.execute(PARA_SQL)
        cols = cfgsource.DEVPROTO_COLUMNS
        sql = "INSERT INTO DEVPROTO (%s) VALUES (%s)" % (
            ",".join('"%s"' % c for c in cols), ",".join("?" * len(cols)))
        for rows in devproto.values():
            con.executemany(sql, [[row[c] for c in cols] for row in rows])
        for (dev_type, proto, entry), groups_of_key in groups.items():
            for pos, group in enumerate(groups_of_key):
                con.execute("INSERT INTO PROTOGROUP VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                            [dev_type, proto, entry, pos] + [group["f%d" % i] for i in range(10)])
                for idx, para in enumerate(group["paras"]):
                    values = [para[f] for f in cfgsource.PARA_FIELDS]
                    values[cfgsource.PARA_FIELDS.index("items")] = ",".join(
                        str(i) for i in para["items"])
                    con.execute("INSERT INTO PROTOPARA VALUES (%s)" % ",".join("?" * 22),
                                [dev_type, proto, entry, pos, idx] + values)
    con.close()
    os.replace(tmp, path)


def write_words(path, numbers, keys):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as handle:
        json.dump(cfgsource.word_file(numbers, keys), handle, ensure_ascii=False, indent=0)
        handle.write("\n")
    os.replace(tmp, path)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--src", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args(argv)
    try:
        devproto = cfgsource.load_devproto(args.src)
        groups = cfgsource.load_groups(args.src, devproto)
        numbers, keys = cfgsource.load_words(args.src)
    except cfgsource.SourceError as err:
        print("cfggen: %s" % err, file=sys.stderr)
        return 1
    faults = check_words(devproto, groups, numbers)
    for fault in faults:
        print("cfggen: %s" % fault, file=sys.stderr)
    if faults:
        return 1
    os.makedirs(args.out, exist_ok=True)
    write_db(os.path.join(args.out, "proto.db"), devproto, groups)
    write_words(os.path.join(args.out, "language.json"), numbers, keys)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
