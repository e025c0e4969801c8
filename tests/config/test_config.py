#!/usr/bin/python3
"""Checks the generated cfg/proto.db and cfg/language.json of the program folder against
what the pages read and write and the words the program asks for."""

import json
import os
import re
import sqlite3
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
APP_DIR = os.environ.get("UPS_APP_DIR", os.path.join(REPO, "build", "app"))
PROTO_DB = os.path.join(APP_DIR, "cfg", "proto.db")
WORD_FILE = os.path.join(APP_DIR, "cfg", "language.json")

FILLER_WORD = 4000
UPS_MODELS = (0, 1, 2, 3)
PROGRAM_DIRS = ("Formmain", "communicate", "pages", "widgets", "plugins", "platform", "support")

# Fixed parameter indexes of the local device: index -> vId.
LOCAL_INDEXES = {5: 1000, 6: 1001, 7: 10000, 38: 10031, 39: 10032, 40: 10033, 41: 10034,
                 47: 10040, 48: 20000, 51: 20003, 80: 20032, 81: 20033, 82: 20034, 91: 20043}

# Codes the pages compare with word numbers: vId -> words the stored value must be able to take.
BAUD_WORDS = {2292, 407, 408, 409, 2293, 410}
MODE_WORDS = set(range(1791, 1798))
WORD_CODES = {
    10000: {2422, 2497}, 10002: {2372, 2373, 2374}, 10003: {2534, 2535}, 10004: {2534, 2535},
    10005: {2534, 2535}, 10014: {3350, 3351}, 10015: {3350, 3351}, 10016: {3353},
    10051: {2536}, 20010: MODE_WORDS, 20014: MODE_WORDS, 20033: {2289, 2290},
    20038: {2289, 2290}, 20034: BAUD_WORDS, 20039: BAUD_WORDS, 20035: {2791, 3684},
}

# Commands and the clock: the configuration workbook's import writes every parameter of the
# "set" groups back, so none of these may be in them.
NOT_IN_SET_GROUPS = {20003, 20004, 20006, 20007, 20012, 20013} | set(range(20024, 20030))

# Variables shown as text exactly as received; every other value is numeric on the wire.
TEXT_CODE_VIDS = {10008}


def parse_id_list(text):
    ids = []
    for item in text.replace(" ", "").split(","):
        if not item:
            continue
        if "-" in item[1:]:
            a, b = item.split("-", 1)
            ids.extend(range(int(a), int(b) + 1))
        else:
            ids.append(int(item))
    return ids


def map_values(text):
    values = set()
    for item in re.sub(r"\s", "", text).split(";"):
        parts = item.split(":")
        if len(parts) == 2:
            values.add(int(parts[1]))
    return values


def map_keys(text):
    keys = set()
    for item in re.sub(r"\s", "", text).split(";"):
        parts = item.split(":")
        if len(parts) == 2 and not parts[0].startswith("!"):
            keys.add(float(parts[0]))
    return keys


def data_lines(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as handle:
        for line in handle:
            line = line.strip()
            if line and not line.startswith("#"):
                yield line.split("|")


def expand_module_list(template, m_range):
    """'{10188+20*m}-{10199+20*m}' for every module index m of the range."""
    if not m_range:
        return [template]
    lists = []
    for m in parse_id_list(m_range):
        lists.append(re.sub(r"\{([0-9m+*\- ]+)\}",
                            lambda g: str(eval(g.group(1), {"__builtins__": {}}, {"m": m})),
                            template))
    return lists


def open_read_only(path):
    return sqlite3.connect("file:%s?mode=ro" % path, uri=True)


def load_devproto(con):
    con.row_factory = sqlite3.Row
    configs = {}
    for row in con.execute("SELECT * FROM DEVPROTO ORDER BY devType, protoId, vId"):
        configs.setdefault((row["devType"], row["protoId"]), []).append(dict(row))
    return configs


def load_groups(con):
    con.row_factory = sqlite3.Row
    groups = {}
    for row in con.execute("SELECT * FROM PROTOGROUP ORDER BY devType, proto, entry, pos"):
        group = dict(row)
        group["paras"] = [dict(p) for p in con.execute(
            "SELECT * FROM PROTOPARA WHERE devType=? AND proto=? AND entry=? AND pos=? "
            "ORDER BY idx", (row["devType"], row["proto"], row["entry"], row["pos"]))]
        groups.setdefault((row["devType"], row["proto"], row["entry"]), []).append(group)
    return groups


class GeneratedFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(PROTO_DB) or not os.path.exists(WORD_FILE):
            raise AssertionError("generated files missing in %s (build target config_files)"
                                 % APP_DIR)
        cls.con = open_read_only(PROTO_DB)
        cls.configs = load_devproto(cls.con)
        cls.groups = load_groups(cls.con)
        cls.by_vid = {key: {r["vId"]: r for r in rows} for key, rows in cls.configs.items()}
        with open(WORD_FILE, encoding="utf-8") as handle:
            cls.words = json.load(handle)

    @classmethod
    def tearDownClass(cls):
        cls.con.close()

    def config(self, dev_type, model):
        key = (0, 1) if dev_type == 0 else (dev_type, model)
        self.assertIn(key, self.by_vid, "no configuration %s" % (key,))
        return self.by_vid[key]

    # --- database --------------------------------------------------------------------------

    def test_database_opens_read_only(self):
        con = open_read_only(PROTO_DB)
        try:
            self.assertGreater(con.execute("SELECT count(*) FROM DEVPROTO").fetchone()[0], 0)
            with self.assertRaises(sqlite3.OperationalError):
                con.execute("INSERT INTO DEVPROTO (devType, protoId, vId) VALUES (9, 9, 9)")
        finally:
            con.close()

    def test_engine_rows(self):
        for key, rows in self.configs.items():
            with self.subTest(config=key):
                by_vid = self.by_vid[key]
                self.assertEqual([r["vId"] for r in rows if r["vId"] < 1000], [0, 1, 2, 3, 4])
                self.assertEqual(by_vid[4]["vType"], 1)
                self.assertEqual(by_vid[4]["def"], "")
                self.assertEqual((by_vid[4]["rFunc"], by_vid[4]["wFunc"]), ("", ""))
                protocol = by_vid[0]["def"]
                self.assertIn(protocol, ("modbus", "string"))
                if protocol == "modbus":
                    block, gap = int(by_vid[1]["def"]), int(by_vid[2]["def"])
                    self.assertTrue(0 < block <= 100)
                    # a block, one gap and one 32-bit parameter stay within 125 registers
                    self.assertLessEqual(block + gap + 2, 125)

    def test_variable_groups_are_dense(self):
        for key, rows in self.configs.items():
            for first, last in ((1000, 9999), (10000, 19999), (20000, 65535)):
                ids = [r["vId"] for r in rows if first <= r["vId"] <= last]
                with self.subTest(config=key, group=first):
                    self.assertEqual(ids, list(range(first, first + len(ids))))

    def test_local_index_table(self):
        rows = self.configs[(0, 1)]
        for index, vid in LOCAL_INDEXES.items():
            with self.subTest(index=index):
                self.assertEqual(rows[index]["vId"], vid)
        alarms, summary, devfile = rows[5], rows[6], rows[48]
        self.assertEqual((alarms["vType"], alarms["def"]), (1, "[]"))
        self.assertEqual((summary["vType"], summary["rFunc"]), (0, ""))
        self.assertEqual((devfile["vType"], devfile["wFunc"]), (1, ""))
        for index in (51, 81, 82):
            with self.subTest(index=index):
                self.assertEqual((rows[index]["vType"], rows[index]["wFunc"]), (0, ""))
                self.assertLessEqual(rows[index]["min"], 0)
                self.assertGreaterEqual(rows[index]["max"], 1)
        network = json.loads(rows[91]["def"])
        self.assertEqual(sorted(network), ["addr", "dns1", "dns2", "gateway", "ipways", "netmask"])

    # --- what the pages read and write -----------------------------------------------------

    def test_page_requests_exist(self):
        for fields in data_lines("page_requests.txt"):
            sets, dev_type, id_list, page = fields[:4]
            for text in expand_module_list(id_list, fields[4] if len(fields) > 4 else ""):
                for model in parse_id_list(sets):
                    cfg = self.config(int(dev_type), model)
                    missing = [v for v in parse_id_list(text)
                               if v not in cfg or cfg[v]["vNameId"] == FILLER_WORD]
                    with self.subTest(page=page, model=model, ids=text):
                        self.assertEqual(missing, [])

    def test_page_writes_within_limits(self):
        for sets, dev_type, id_list, values, page in data_lines("page_writes.txt"):
            for model in parse_id_list(sets):
                cfg = self.config(int(dev_type), model)
                for vid in parse_id_list(id_list):
                    with self.subTest(page=page, model=model, vId=vid):
                        row = cfg[vid]
                        self.assertGreaterEqual(vid, 20000, "only settings are writable")
                        if values == "text":
                            self.assertEqual(row["vType"], 1)
                            continue
                        self.assertEqual(row["vType"], 0)
                        for value in (float(v) for v in values.split(",")):
                            self.assertTrue(row["min"] <= value <= row["max"],
                                            "%g outside %g..%g" % (value, row["min"], row["max"]))

    def test_registers_do_not_overlap(self):
        # parameters sharing a register must be bit fields of it; settings write where they read
        for model in UPS_MODELS:
            owners = {}
            for row in self.configs[(2, model)]:
                if row["rFunc"] == "3" and row["wFunc"]:
                    self.assertEqual(row["wAddr"], row["rAddr"], "vId %d" % row["vId"])
                func = row["rFunc"] or ("3" if row["wFunc"] in ("6", "16") else "")
                if func not in ("3", "4"):
                    continue
                addr = row["rAddr"] if row["rFunc"] else row["wAddr"]
                width = max(1, row["bytes"] // 2)
                for reg in range(addr, addr + width):
                    field = (row["sBit"], row["eBit"])
                    for other, other_field in owners.get((func, reg), []):
                        with self.subTest(model=model, vId=row["vId"], other=other):
                            self.assertTrue(width == 1 and field[1] < other_field[0]
                                            or other_field[1] < field[0],
                                            "register %s/%d shared" % (func, reg))
                    owners.setdefault((func, reg), []).append((row["vId"], field))

    def test_word_valued_codes_are_mapped(self):
        for model in UPS_MODELS:
            cfg = self.config(2, model)
            for vid, words in WORD_CODES.items():
                with self.subTest(model=model, vId=vid):
                    self.assertTrue(words <= map_values(cfg[vid]["map"]),
                                    "map %r lacks %s" % (cfg[vid]["map"], words))

    def test_defaults_of_mapped_parameters_are_device_codes(self):
        # the value table passes a stored default through the map, so it holds the raw code
        for key, rows in self.configs.items():
            for row in (r for r in rows if r["map"] and r["vType"] == 0):
                with self.subTest(config=key, vId=row["vId"]):
                    self.assertIn(float(row["def"]), map_keys(row["map"]))

    def test_character_and_serial_registers_are_plain_numbers(self):
        ranges = {2: (20050, 20062), 3: (20050, 20062), 0: (20062, 20074), 1: (20062, 20074)}
        for model, (first, last) in ranges.items():
            cfg = self.config(2, model)
            for vid in list(range(first, last + 1)) + [20075, 20076, 20077]:
                row = cfg[vid]
                with self.subTest(model=model, vId=vid):
                    self.assertEqual((row["vType"], row["pvType"]), (0, 3))
                    self.assertEqual((row["min"], row["max"]), (0, 65535))
                    self.assertEqual(row["rFunc"], "3")
                    self.assertIn(row["wFunc"], ("6", "16"))

    def test_text_codes_only_for_text_shown_as_received(self):
        for model in UPS_MODELS:
            for row in self.configs[(2, model)]:
                if 9 <= row["pvType"] <= 12:
                    with self.subTest(model=model, vId=row["vId"]):
                        self.assertIn(row["vId"], TEXT_CODE_VIDS)
                        self.assertEqual(row["vType"], 1)

    def test_gauge_ranges_are_whole_numbers(self):
        for model in UPS_MODELS:
            cfg = self.config(2, model)
            for vid in (10009, 10010):
                with self.subTest(model=model, vId=vid):
                    self.assertEqual((cfg[vid]["coff"], cfg[vid]["vPrec"]), (1.0, 1))
                    self.assertIn(cfg[vid]["pvType"], (3, 4, 7, 8, 17))

    def test_status_points(self):
        for model in UPS_MODELS + (4,):
            cfg = self.config(2, model)
            comm, summary = cfg[1000], cfg[1001]
            with self.subTest(model=model):
                self.assertEqual(comm["def"], "100")
                self.assertGreaterEqual(comm["aLevel"], 3)
                self.assertEqual(comm["vNameId"], 4100)
                self.assertEqual((summary["rFunc"], summary["rAddr"]), ("", 0))
            for row in (r for r in cfg.values() if 1000 <= r["vId"] < 10000):
                with self.subTest(model=model, vId=row["vId"]):
                    self.assertIn(row["aLevel"], (0, 1, 2, 3, 4))
                    if row["rFunc"] and model != 4 and row["eBit"] - row["sBit"] < 15:
                        self.assertEqual(row["map"].replace(" ", ""), "0:1;1:2")
                    if row["joint"]:
                        self.assertEqual(row["rFunc"], "")
                        for vid in parse_id_list(row["joint"]):
                            self.assertTrue(1000 < vid < 10000 and vid in cfg)
        for model in UPS_MODELS:
            combined = [r for r in self.configs[(2, model)] if r["joint"] and r["vId"] < 10000]
            self.assertTrue(combined, "model %d has no combined point" % model)

    def test_template_texts(self):
        for model in UPS_MODELS:
            cfg = self.config(2, model)
            templates = [r for r in cfg.values() if 10000 <= r["vId"] < 20000 and r["joint"]]
            with self.subTest(model=model):
                self.assertTrue(templates)
            for row in templates:
                refs = [int(v) for v in re.findall(r"\$(\d+)f\d", row["joint"])]
                with self.subTest(model=model, vId=row["vId"]):
                    self.assertEqual(row["vType"], 1)
                    self.assertTrue(refs)
                    for vid in refs:
                        self.assertTrue(10000 <= vid < 20000 and cfg[vid]["vType"] == 0)

    def test_value_codes_in_use(self):
        used = {r["pvType"] for m in UPS_MODELS for r in self.configs[(2, m)] if r["rFunc"]}
        # 16-bit signed and unsigned, swapped, 32-bit signed and unsigned, float, version
        for code in (1, 2, 3, 4, 5, 7, 8, 12, 15, 17):
            with self.subTest(pvType=code):
                self.assertIn(code, used)

    def test_text_protocol_model(self):
        cfg = self.config(2, 4)
        self.assertEqual(cfg[0]["def"], "string")
        self.assertEqual(cfg[2]["def"], "13")
        fields = [r for r in cfg.values() if r["rFunc"]]
        self.assertGreaterEqual(len(fields), 4)
        for row in fields:
            with self.subTest(vId=row["vId"]):
                self.assertLessEqual(row["sBit"], row["eBit"])

    # --- groups of the protocol plug-in ----------------------------------------------------

    def test_group_counts(self):
        for (dev_type, model, entry), groups in self.groups.items():
            self.assertEqual([g["pos"] for g in groups], list(range(len(groups))))
            for group in groups:
                with self.subTest(model=model, entry=entry, pos=group["pos"]):
                    count = len(group["paras"])
                    if (model, entry, group["pos"]) == (0, "para", 9):
                        self.assertEqual(count, group["f4"] * 15)
                    else:
                        self.assertEqual(count, group["f4"])

    def test_data_view_positions(self):
        for model in UPS_MODELS + (4,):
            para = self.groups[(2, model, "para")]
            cabinet = 5 if model == 0 else 6
            with self.subTest(model=model):
                self.assertGreater(para[4]["f4"], 0, "battery group")
                self.assertGreater(para[cabinet]["f4"], 0, "cabinet information")
        self.assertGreater(self.groups[(2, 0, "para")][9]["f4"], 0, "module group")

    def test_settings_groups(self):
        for model in UPS_MODELS:
            groups = self.groups[(2, model, "set")]
            by_name = {g["f1"]: g for g in groups}
            with self.subTest(model=model):
                self.assertEqual(by_name[133]["f9"], 3)
                self.assertEqual(by_name[28]["f9"], 0)
                self.assertIn(404, by_name)
                self.assertTrue(any(g["f4"] > 24 for g in groups))
                self.assertTrue({0, 1, 2, 3, 4} <= {g["f9"] for g in groups})
                editors = {p["editType"] for g in groups for p in g["paras"]}
                self.assertTrue({2, 3, 4, 5, 6, 8} <= editors, editors)

    def test_settings_groups_hold_no_commands(self):
        for (dev_type, model, entry), groups in self.groups.items():
            if entry != "set":
                continue
            vids = {p["varID"] for g in groups for p in g["paras"]}
            with self.subTest(model=model):
                self.assertEqual(vids & NOT_IN_SET_GROUPS, set())

    def test_group_parameters_match_configuration(self):
        for (dev_type, model, entry), groups in self.groups.items():
            cfg = self.by_vid[(dev_type, model)]
            for group in groups:
                for para in group["paras"]:
                    with self.subTest(model=model, entry=entry, pos=group["pos"],
                                      vId=para["varID"]):
                        row = cfg.get(para["varID"])
                        self.assertIsNotNone(row)
                        self.assertNotEqual(row["vNameId"], FILLER_WORD)
                        self.assertEqual((para["nameWord"], para["unitWord"]),
                                         (row["vNameId"], row["vUnit"]))
                        self.assertEqual((para["minValue"], para["maxValue"]),
                                         (row["min"], row["max"]))
                        self.check_editor(para, row)

    def check_editor(self, para, row):
        items = [int(i) for i in para["items"].split(",") if i]
        kind = para["editType"]
        self.assertIn(kind, (2, 3, 4, 5, 6, 8))
        if kind in (4, 5, 6):
            self.assertTrue(items)
            self.assertEqual(row["vType"], 0)
            for item in items:
                self.assertTrue(row["min"] <= item <= row["max"], "item %d outside limits" % item)
                if row["map"]:
                    self.assertIn(item, map_values(row["map"]))
        elif kind == 2 and items:
            # A label of a mapped code names its words, so tables show the word.
            self.assertTrue(row["map"])
            for item in items:
                self.assertIn(item, map_values(row["map"]))
        else:
            self.assertEqual(items, [])
        if kind == 6:
            self.assertEqual(len(items), 2)
        if kind == 3:
            self.assertLess(row["min"], row["max"])
        if kind == 8:
            self.assertEqual((row["min"], row["max"]), (0, 1439))

    # --- words -----------------------------------------------------------------------------

    def language_tables(self):
        tables = []
        for words in self.words["values"]:
            by_number = {n: w.get("lang", "") for n, w in enumerate(words) if n > 0}
            by_key = {w["str"]: w.get("lang", "") for w in words[1:] if w.get("str")}
            tables.append((by_number, by_key))
        return tables

    def check_words(self, keys, numbers, source):
        tables = self.language_tables()
        for lang in (0, 1, 2):
            by_number, by_key = tables[lang]
            missing = sorted(k for k in keys if not by_key.get(k, "").strip())
            missing += sorted(str(n) for n in numbers if not by_number.get(n, "").strip())
            with self.subTest(source=source, language=lang):
                self.assertEqual(missing, [])

    def test_word_file_layout(self):
        self.assertEqual([t["langNm"] for t in self.words["types"]],
                         ["简体中文", "English", "Русский"])
        arrays = self.words["values"]
        self.assertEqual(len(arrays), 3)
        self.assertEqual(len({len(a) for a in arrays}), 1)
        numbered = [n for n, w in enumerate(arrays[1]) if not w["str"] and w["lang"]]
        keyed = [n for n, w in enumerate(arrays[1]) if w["str"]]
        self.assertGreaterEqual(max(numbered), 3996)
        self.assertGreater(min(keyed), max(numbered), "a key sits on a numbered word")
        for lang, words in enumerate(arrays):
            with self.subTest(language=lang):
                self.assertEqual(words[0], {"str": "", "lang": ""})
                keys = [w["str"] for w in words if w["str"]]
                self.assertEqual(len(keys), len(set(keys)))
                self.assertEqual([w["str"] for w in words], [w["str"] for w in arrays[1]])

    def test_words_the_program_names(self):
        keys, numbers = set(), set()
        for (line,) in data_lines("words_used.txt"):
            (numbers.add(int(line)) if line.isdigit() else keys.add(line))
        self.check_words(keys, numbers, "words_used.txt")

    def test_words_in_program_sources(self):
        keys, numbers = set(), set()
        key_literal = re.compile(r'"(str[A-Z0-9][A-Za-z0-9_]*)"')
        number_call = re.compile(r"getWord\(\s*(\d+)\s*\)")
        for folder in PROGRAM_DIRS:
            for root, _, files in os.walk(os.path.join(REPO, folder)):
                for name in files:
                    if name.endswith((".cpp", ".h", ".ui")):
                        with open(os.path.join(root, name), encoding="utf-8",
                                  errors="replace") as handle:
                            text = handle.read()
                        keys.update(key_literal.findall(text))
                        numbers.update(int(n) for n in number_call.findall(text))
        numbers.discard(0)
        self.check_words(keys, numbers, "program sources")

    def test_words_of_configuration_and_groups(self):
        numbers = set()
        for rows in self.configs.values():
            for row in rows:
                numbers.update(n for n in (row["vNameId"], row["vUnit"]) if n)
                if row["vId"] >= 10000:
                    numbers.update(v for v in map_values(row["map"]) if v)
        for groups in self.groups.values():
            for group in groups:
                numbers.update([group["f1"]] if group["f1"] else [])
                for para in group["paras"]:
                    numbers.update(n for n in (para["nameWord"], para["unitWord"]) if n)
                    numbers.update(int(i) for i in para["items"].split(",") if i)
        self.check_words(set(), numbers, "configuration")


if __name__ == "__main__":
    unittest.main()
