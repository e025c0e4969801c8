"""Reads the readable configuration sources (resources/config) into plain rows.

The rules are described in resources/config/README.md; the generator, the checks and
the simulator all read the sources through this module so they agree on them.
"""

import csv
import os

DEVPROTO_COLUMNS = [
    "devType", "protoId", "vId", "vNameId", "vType", "vPrec", "vUnit", "dBase",
    "aLevel", "north", "disp", "map", "max", "min", "def", "auth", "rFunc", "rAddr",
    "rCycl", "wFunc", "wAddr", "pvType", "bytes", "sBit", "eBit", "coff", "bID",
    "reuse", "reOff", "joint",
]
TEXT_COLUMNS = {"map", "def", "rFunc", "wFunc", "joint"}
REAL_COLUMNS = {"max", "min", "coff"}
SOURCE_ONLY = ["edit", "items", "nidx", "sim", "note"]

FILLER_WORD = 4000
GROUP_FIRST = (0, 1000, 10000, 20000)

PARA_FIELDS = [
    "auxText1", "auxInt1", "auxInt2", "varID", "auxText2", "nameWord", "auxInt3",
    "unitWord", "editType", "items", "maxValue", "minValue", "auxInt4", "nameIndex",
    "auxFloat1", "value", "auxText3",
]


class SourceError(Exception):
    """A fault in the sources; the message names file and line."""


def parse_id_list(text):
    """'1-3,7' -> [1, 2, 3, 7]; empty text -> []."""
    out = []
    for item in str(text).replace(" ", "").split(","):
        if not item:
            continue
        if "-" in item[1:]:
            first, last = item.split("-", 1)
            a, b = int(first), int(last)
            if b < a:
                raise ValueError("range %s runs backwards" % item)
            out.extend(range(a, b + 1))
        else:
            out.append(int(item))
    return out


def value_width(pv_type):
    if pv_type == 0:
        return 8
    if pv_type in (1, 2, 3, 4):
        return 16
    if pv_type in (5, 6, 7, 8, 13, 14, 15, 17):
        return 32
    return 0


def default_bytes(pv_type):
    width = value_width(pv_type)
    return width // 8 if width else 2


def group_of(vid):
    if vid < 1000:
        return 0
    if vid < 10000:
        return 1
    if vid < 20000:
        return 2
    return 3


def read_csv(path):
    """Rows of a source file as dicts, with (path, line) kept in '_where'."""
    rows = []
    with open(path, newline="", encoding="utf-8") as handle:
        reader = csv.reader(handle)
        header = None
        for line_no, fields in enumerate(reader, 1):
            if not fields or all(not f.strip() for f in fields):
                continue
            if fields[0].lstrip().startswith("#"):
                continue
            fields = [f.strip() for f in fields]
            if header is None:
                header = fields
                continue
            if len(fields) > len(header):
                raise SourceError("%s:%d: %d fields, header has %d"
                                  % (path, line_no, len(fields), len(header)))
            row = dict(zip(header, fields))
            row["_where"] = "%s:%d" % (os.path.basename(path), line_no)
            rows.append(row)
    return rows


def _int(row, key, default=0):
    text = row.get(key, "")
    if text == "":
        return default
    try:
        return int(text, 0) if text.lower().startswith("0x") else int(text)
    except ValueError:
        raise SourceError("%s: column %s: %r is not an integer" % (row["_where"], key, text))


def _real(row, key, default=0.0):
    text = row.get(key, "")
    if text == "":
        return default
    try:
        return float(text)
    except ValueError:
        raise SourceError("%s: column %s: %r is not a number" % (row["_where"], key, text))


def _parse_rep(text, where):
    """'N', 'N*V' or 'N*V@A' -> (N, V, A or None)."""
    if not text:
        return 1, 1, None
    try:
        addr = None
        if "@" in text:
            text, a = text.split("@", 1)
            addr = int(a)
        if "*" in text:
            n, v = text.split("*", 1)
            return int(n), int(v), addr
        return int(text), 1, addr
    except ValueError:
        raise SourceError("%s: bad rep %r" % (where, text))


BIT_FUNCS = {"1", "2", "5", "15"}
REG_FUNCS = {"3", "4", "6", "16", "104", "105"}


def _base_row(src):
    """One source row with defaults applied (before repetition)."""
    pv = _int(src, "pvType", 3)
    vtype = _int(src, "vType", 0)
    nbytes = _int(src, "bytes", default_bytes(pv))
    width = value_width(pv)
    row = {
        "vId": _int(src, "vId"),
        "vNameId": _int(src, "vNameId"),
        "vType": vtype,
        "vPrec": _int(src, "vPrec", 1),
        "vUnit": _int(src, "vUnit"),
        "dBase": _int(src, "dBase"),
        "aLevel": _int(src, "aLevel"),
        "north": _int(src, "north"),
        "disp": _int(src, "disp"),
        "map": src.get("map", ""),
        "max": _real(src, "max"),
        "min": _real(src, "min"),
        "def": src.get("def", "") if (vtype == 1 or src.get("def", "") != "") else "0",
        "auth": _int(src, "auth"),
        "rFunc": src.get("rFunc", ""),
        "rAddr": _int(src, "rAddr"),
        "rCycl": _int(src, "rCycl", 1000),
        "wFunc": src.get("wFunc", ""),
        "wAddr": _int(src, "wAddr"),
        "pvType": pv,
        "bytes": nbytes,
        "sBit": _int(src, "sBit"),
        "eBit": _int(src, "eBit", width - 1 if width else 0),
        "coff": _real(src, "coff", 1.0),
        "bID": _int(src, "bID"),
        "reuse": _int(src, "reuse"),
        "reOff": _int(src, "reOff"),
        "joint": src.get("joint", ""),
        "edit": _int(src, "edit", 2),
        "items": parse_id_list(src.get("items", "")),
        "nidx": src.get("nidx", ""),
        "sim": src.get("sim", ""),
        "note": src.get("note", ""),
        "filler": False,
        "where": src["_where"],
    }
    if row["nidx"] not in ("", "+"):
        row["nidx"] = _int(src, "nidx")
    return row


def _address_step(row, v_step, a_step):
    if a_step is not None:
        return a_step
    func = row["rFunc"] or row["wFunc"]
    if func in BIT_FUNCS:
        return v_step
    return v_step * max(1, row["bytes"] // 2)


FLOAT_CODES = {13, 14, 15}


def _decimals_of(step):
    """Digits after the point of a step such as 0.01; None when it has more than six."""
    for d in range(7):
        scaled = step * 10 ** d
        if abs(scaled - round(scaled)) < 1e-9 * max(1.0, abs(scaled)):
            return d
    return None


def held_decimals(row):
    """The decimals a number parameter holds: what readers keep (vPrec) and, for an integer
    register, what its scale (coff) leaves; the finer of the two is never written."""
    kept = _decimals_of(1.0 / row["vPrec"]) if row["vPrec"] > 0 else 0
    kept = 0 if kept is None else kept
    if row["pvType"] in FLOAT_CODES:
        return kept
    scale = _decimals_of(abs(row["coff"])) if row["coff"] else 0
    return kept if scale is None else min(kept, scale)


def _expand(src):
    base = _base_row(src)
    n, v_step, a_step = _parse_rep(src.get("rep", ""), src["_where"])
    step = _address_step(base, v_step, a_step)
    out = []
    for k in range(n):
        row = dict(base)
        row["items"] = list(base["items"])
        row["vId"] = base["vId"] + k * v_step
        if row["rFunc"]:
            row["rAddr"] = base["rAddr"] + k * step
        if row["wFunc"]:
            row["wAddr"] = base["wAddr"] + k * step
        if base["nidx"] == "+":
            row["nidx"] = k + 1
        elif base["nidx"] == "":
            row["nidx"] = 0
        row["copy"] = k
        row["copies"] = n
        out.append(row)
    return out


def filler_row(vid):
    return {
        "vId": vid, "vNameId": FILLER_WORD, "vType": 0, "vPrec": 1, "vUnit": 0,
        "dBase": 0, "aLevel": 0, "north": 0, "disp": 0, "map": "", "max": 0.0,
        "min": 0.0, "def": "0", "auth": 0, "rFunc": "", "rAddr": 0, "rCycl": 1000,
        "wFunc": "", "wAddr": 0, "pvType": 3, "bytes": 2, "sBit": 0, "eBit": 15,
        "coff": 1.0, "bID": 0, "reuse": 0, "reOff": 0, "joint": "", "edit": 2,
        "items": [], "nidx": 0, "sim": "", "note": "filler", "filler": True,
        "where": "filler", "copy": 0, "copies": 1,
    }


def source_files(src_dir, sub):
    folder = os.path.join(src_dir, sub)
    return [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.endswith(".csv")]


def load_devproto(src_dir):
    """{(devType, protoId): [row, ...]} ascending vId, dense, fillers marked."""
    configs = {}
    for path in source_files(src_dir, "devproto"):
        for src in read_csv(path):
            dev_type = _int(src, "devType", -1)
            if dev_type < 0 or not src.get("models", ""):
                raise SourceError("%s: devType and models are required" % src["_where"])
            try:
                models = parse_id_list(src["models"])
            except ValueError as err:
                raise SourceError("%s: models: %s" % (src["_where"], err))
            for row in _expand(src):
                for model in models:
                    cfg = configs.setdefault((dev_type, model), {})
                    if row["vId"] in cfg:
                        raise SourceError("%s: vId %d of (%d, %d) already given at %s"
                                          % (src["_where"], row["vId"], dev_type, model,
                                             cfg[row["vId"]]["where"]))
                    own = dict(row)
                    own["items"] = list(row["items"])
                    own["devType"] = dev_type
                    own["protoId"] = model
                    cfg[row["vId"]] = own
    result = {}
    for key, cfg in sorted(configs.items()):
        for vid in range(5):
            if vid not in cfg:
                raise SourceError("configuration %s lacks engine row vId %d" % (key, vid))
        if any(group_of(v) == 0 and v > 4 for v in cfg):
            raise SourceError("configuration %s: group 0 must hold exactly vIds 0 to 4" % (key,))
        for group in (1, 2, 3):
            ids = [v for v in cfg if group_of(v) == group]
            if not ids:
                continue
            for vid in range(GROUP_FIRST[group], max(ids) + 1):
                if vid not in cfg:
                    filler = filler_row(vid)
                    filler["devType"], filler["protoId"] = key
                    cfg[vid] = filler
        result[key] = [cfg[v] for v in sorted(cfg)]
    return result


def index_of(rows, vid):
    """Parameter index of vid in a configuration's row list, -1 when absent."""
    for i, row in enumerate(rows):
        if row["vId"] == vid:
            return i
    return -1


def load_groups(src_dir, devproto):
    """{(devType, proto, entry): [group, ...]} by position; group = dict f0..f9 + paras."""
    staged = {}
    for src in read_csv(os.path.join(src_dir, "groups.csv")):
        where = src["_where"]
        dev_type = _int(src, "devType", -1)
        entry = src.get("entry", "")
        if entry not in ("para", "set"):
            raise SourceError("%s: entry must be para or set" % where)
        try:
            models = parse_id_list(src.get("models", ""))
            vids = parse_id_list(src.get("vIds", ""))
        except ValueError as err:
            raise SourceError("%s: %s" % (where, err))
        pos = _int(src, "pos", -1)
        for model in models:
            rows = devproto.get((dev_type, model))
            if rows is None:
                raise SourceError("%s: no configuration (%d, %d)" % (where, dev_type, model))
            by_vid = {r["vId"]: r for r in rows}
            paras = []
            for vid in vids:
                row = by_vid.get(vid)
                if row is None or row["filler"]:
                    raise SourceError("%s: vId %d is not configured for model %d"
                                      % (where, vid, model))
                paras.append({
                    "auxText1": "", "auxInt1": 0, "auxInt2": 0, "varID": vid,
                    "auxText2": "", "nameWord": row["vNameId"], "auxInt3": 0,
                    "unitWord": row["vUnit"], "editType": row["edit"],
                    "items": list(row["items"]), "maxValue": row["max"],
                    "minValue": row["min"], "auxInt4": held_decimals(row),
                    "nameIndex": row["nidx"],
                    "auxFloat1": 0.0, "value": "", "auxText3": "",
                })
            group = {"f%d" % i: _int(src, "f%d" % i) for i in range(10)}
            group["f4"] = _int(src, "f4", len(vids))
            group["f7"] = _int(src, "f7", index_of(rows, vids[0]) if vids else 0)
            group["paras"] = paras
            group["where"] = where
            group["note"] = src.get("note", "")
            key = (dev_type, model, entry)
            if pos in staged.setdefault(key, {}):
                raise SourceError("%s: position %d of %s given twice" % (where, pos, key))
            staged[key][pos] = group
    result = {}
    for key, groups in sorted(staged.items()):
        top = max(groups)
        missing = [p for p in range(top + 1) if p not in groups]
        if missing:
            raise SourceError("groups %s: positions %s missing" % (key, missing))
        result[key] = [groups[p] for p in range(top + 1)]
    return result


def load_words(src_dir):
    """(numbers {n: (zh, en, ru)}, keys [(key, (zh, en, ru))] in file order)."""
    numbers = {}
    keys = []
    seen = {}
    for src in read_csv(os.path.join(src_dir, "words.csv")):
        ident = src.get("id", "")
        texts = (src.get("zh", ""), src.get("en", ""), src.get("ru", ""))
        if ident in seen:
            raise SourceError("%s: word %s already given at %s" % (src["_where"], ident, seen[ident]))
        seen[ident] = src["_where"]
        if not all(t.strip() for t in texts):
            raise SourceError("%s: word %s needs a text in zh, en and ru" % (src["_where"], ident))
        if ident.isdigit():
            n = int(ident)
            if n == 0:
                raise SourceError("%s: word number 0 is reserved" % src["_where"])
            numbers[n] = texts
        elif ident.startswith("str"):
            keys.append((ident, texts))
        else:
            raise SourceError("%s: id %r is neither a number nor a str key" % (src["_where"], ident))
    return numbers, keys


def key_base(numbers):
    return max(4000, max(numbers) if numbers else 0) + 1


def word_file(numbers, keys):
    """The word file as a JSON-ready object."""
    base = key_base(numbers)
    size = base + len(keys)
    langs = []
    for lang in range(3):
        arr = [{"str": "", "lang": ""} for _ in range(size)]
        for n, texts in numbers.items():
            arr[n] = {"str": "", "lang": texts[lang]}
        for i, (key, texts) in enumerate(keys):
            arr[base + i] = {"str": key, "lang": texts[lang]}
        langs.append(arr)
    return {
        "types": [{"langNm": "简体中文"}, {"langNm": "English"}, {"langNm": "Русский"}],
        "values": langs,
    }
