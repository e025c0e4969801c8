#!/usr/bin/python3
"""Checks of the configuration generator on a small fixture: expansion of repeat rows,
fillers, the generated tables and word positions, and refusal of inconsistent sources."""

import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
GENERATOR = os.path.join(REPO, "tools", "cfggen", "cfggen.py")
FIXTURE = os.path.join(HERE, "fixture")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(GENERATOR))
import cfgsource  # noqa: E402


class IdLists(unittest.TestCase):
    def test_parse(self):
        cases = {
            "single": ("7", [7]),
            "range and single": ("1-3,7", [1, 2, 3, 7]),
            "blanks and empty items": (" 20031, ,20033-20034 ", [20031, 20033, 20034]),
            "empty": ("", []),
        }
        for name, (text, ids) in cases.items():
            with self.subTest(name):
                self.assertEqual(cfgsource.parse_id_list(text), ids)

    def test_backward_range_is_refused(self):
        with self.assertRaises(ValueError):
            cfgsource.parse_id_list("5-3")


class Expansion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = {r["vId"]: r for r in cfgsource.load_devproto(FIXTURE)[(2, 7)]}

    def test_repeat_rows(self):
        cases = {
            # vId: (rAddr, nidx)
            "module block, explicit steps": {10000: (100, 1), 10020: (132, 2), 10040: (164, 3)},
            "32-bit registers step by two": {10005: (10, 0), 10006: (12, 0)},
            "coils step by one": {10060: (7, 0), 10061: (8, 0)},
        }
        for name, expected in cases.items():
            with self.subTest(name):
                got = {v: (self.rows[v]["rAddr"], self.rows[v]["nidx"]) for v in expected}
                self.assertEqual(got, expected)
                self.assertFalse(any(self.rows[v]["filler"] for v in expected))

    def test_gaps_are_filled_with_unpolled_reserved_numbers(self):
        vids = sorted(self.rows)
        self.assertEqual([v for v in vids if 10000 <= v < 20000], list(range(10000, 10062)))
        self.assertEqual([v for v in vids if v >= 20000], [20000, 20001, 20002, 20003])
        for vid in (10001, 10041, 20001):
            filler = self.rows[vid]
            with self.subTest(vId=vid):
                self.assertTrue(filler["filler"])
                self.assertEqual((filler["vNameId"], filler["rFunc"], filler["wFunc"]),
                                 (cfgsource.FILLER_WORD, "", ""))
                self.assertEqual((filler["min"], filler["max"]), (0.0, 0.0))

    def test_defaults(self):
        row = self.rows[10005]
        self.assertEqual((row["bytes"], row["sBit"], row["eBit"], row["coff"]), (4, 0, 31, 1.0))
        self.assertEqual(self.rows[20003]["def"], "0")
        self.assertEqual(self.rows[4]["def"], "")


def run_generator(src, out):
    return subprocess.run([sys.executable, GENERATOR, "--src", src, "--out", out],
                          capture_output=True, text=True)


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.src = os.path.join(self.tmp, "src")
        self.out = os.path.join(self.tmp, "out")
        shutil.copytree(FIXTURE, self.src)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def generate(self):
        result = run_generator(self.src, self.out)
        self.assertEqual(result.returncode, 0, result.stderr)

    def append(self, name, line):
        with open(os.path.join(self.src, name), "a", encoding="utf-8") as handle:
            handle.write(line + "\n")

    def test_tables(self):
        self.generate()
        con = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.out, "proto.db"), uri=True)
        try:
            types = con.execute("SELECT typeof(max), typeof(coff), typeof(def), typeof(rFunc), "
                                "typeof(rAddr) FROM DEVPROTO WHERE vId = 20000").fetchone()
            self.assertEqual(types, ("real", "real", "text", "text", "integer"))
            self.assertEqual(con.execute("SELECT count(*) FROM DEVPROTO").fetchone()[0],
                             5 + 2 + 62 + 4)
            groups = con.execute("SELECT entry, pos, f1, f4, f7, f9 FROM PROTOGROUP "
                                 "ORDER BY entry, pos").fetchall()
            # f4 computed from the list unless given; f7 = index of the first parameter
            self.assertEqual(groups, [("para", 0, 15, 2, 7, 0), ("set", 0, 15, 2, 69, 0),
                                      ("set", 1, 16, 0, 0, 3)])
            para = con.execute("SELECT varID, nameWord, editType, items, maxValue, minValue, "
                               "nameIndex FROM PROTOPARA WHERE entry='set' AND pos=0 "
                               "ORDER BY idx").fetchall()
            self.assertEqual(para, [(20000, 14, 4, "1,2", 2.0, 1.0, 0),
                                    (20003, 14, 3, "", 10.0, 0.0, 0)])
        finally:
            con.close()

    def test_word_positions(self):
        self.generate()
        with open(os.path.join(self.out, "language.json"), encoding="utf-8") as handle:
            words = json.load(handle)
        self.assertEqual(len(words["values"]), 3)
        english = words["values"][1]
        self.assertEqual(len(english), 4003)
        self.assertEqual(english[0], {"str": "", "lang": ""})
        self.assertEqual(english[11], {"str": "", "lang": "engine"})
        self.assertEqual(english[3], {"str": "", "lang": ""})
        # keys in file order, from the first position above every word number
        self.assertEqual(english[4001], {"str": "strB", "lang": "B"})
        self.assertEqual(english[4002], {"str": "strA", "lang": "A"})
        self.assertEqual(words["values"][2][4002], {"str": "strA", "lang": "А"})

    def test_inconsistent_sources_are_refused(self):
        cases = {
            # name: (file, appended line, part of the message)
            "duplicate vId": ("devproto/mini.csv", "2,7,10000,13,0,0", "already given"),
            "group 0 beyond vId 4": ("devproto/mini.csv", "2,7,5,11,0,0", "exactly vIds 0 to 4"),
            "group names a filler": ("groups.csv", '2,7,set,2,15,0,,"10001"', "not configured"),
            "group names an unknown vId": ("groups.csv", '2,7,set,2,15,0,,"20010"',
                                           "not configured"),
            "group position missing": ("groups.csv", "2,7,set,5,15,0,,", "positions [2, 3, 4]"),
            "name word without text": ("devproto/mini.csv", "2,7,20004,99,0,0", "word 99"),
            "word given twice": ("words.csv", "11,x,y,z", "already given"),
            "empty Russian text": ("words.csv", "17,组,group,", "needs a text"),
            "bad repeat rule": ("devproto/mini.csv", "2,7,10070,13,0,0,,,,,,,,,,,x3", "bad rep"),
        }
        for name, (path, line, message) in cases.items():
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                self.append(path, line)
                result = run_generator(self.src, self.out)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.out, "proto.db")))

    def test_missing_engine_row_is_refused(self):
        path = os.path.join(self.src, "devproto", "mini.csv")
        with open(path, encoding="utf-8") as handle:
            lines = [l for l in handle if not l.startswith("2,7,3,")]
        with open(path, "w", encoding="utf-8") as handle:
            handle.writelines(lines)
        result = run_generator(self.src, self.out)
        self.assertEqual(result.returncode, 1)
        self.assertIn("engine row vId 3", result.stderr)


if __name__ == "__main__":
    unittest.main()
