"""Reads one configuration (device type, model) from the readable sources in resources/config."""

import os
import sys

from params import DeviceConfig, Param

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DEFAULT_SOURCES = os.path.join(REPO, "resources", "config")


def _cfgsource():
    folder = os.path.join(REPO, "tools", "cfggen")
    if folder not in sys.path:
        sys.path.insert(0, folder)
    import cfgsource
    return cfgsource


def param_from_row(row):
    return Param(
        vId=row["vId"], vType=row["vType"], vNameId=row["vNameId"], vPrec=row["vPrec"],
        aLevel=row["aLevel"], disp=row["disp"], map=row["map"], max=row["max"], min=row["min"],
        default=row["def"], rFunc=row["rFunc"], rAddr=row["rAddr"], rCycl=row["rCycl"],
        wFunc=row["wFunc"], wAddr=row["wAddr"], pvType=row["pvType"], bytes=row["bytes"],
        sBit=row["sBit"], eBit=row["eBit"], coff=row["coff"], joint=row["joint"],
        sim=row.get("sim", ""), filler=row.get("filler", False), copy=row.get("copy", 0),
        copies=row.get("copies", 1))


def load(src_dir, dev_type, model):
    """The configuration of (dev_type, model), or an error text."""
    cfgsource = _cfgsource()
    try:
        configs = cfgsource.load_devproto(src_dir)
    except (cfgsource.SourceError, OSError) as err:
        return "configuration sources in %s: %s" % (src_dir, err)
    rows = configs.get((dev_type, model))
    if rows is None:
        known = ", ".join("%d/%d" % key for key in sorted(configs))
        return "no configuration for device type %d model %d (have %s)" % (dev_type, model, known)
    return DeviceConfig(dev_type, model, [param_from_row(r) for r in rows])
