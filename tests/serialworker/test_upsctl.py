#!/usr/bin/python3
"""upsctl against the simulator: live values of models 2 and 3 (RTU and ASCII) and a write that
the simulator then serves back."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SIM = os.path.join(SOURCE, "tools", "upssim", "upssim.py")
sys.path.insert(0, os.path.dirname(SIM))
from client import ControlClient  # noqa: E402  (the simulator's folder)
APP = os.environ.get("UPS_APP_DIR", "")
UPSCTL = os.path.join(APP, "upsctl")
COM = 4


def command(sock_path, line):
    client = ControlClient(sock_path, timeout=3)
    try:
        return client.cmd(line)
    finally:
        client.close()


class UpsctlAgainstSimulator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="upsctl")
        self.app = os.path.join(self.tmp, "app")
        os.makedirs(os.path.join(self.app, "data"))
        shutil.copytree(os.path.join(APP, "cfg"), os.path.join(self.app, "cfg"))
        self.ports = os.path.join(self.tmp, "ports")
        self.sock = os.path.join(self.tmp, "sim.sock")
        self.sim = None

    def tearDown(self):
        if self.sim:
            self.sim.terminate()
            self.sim.wait(5)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start_sim(self, model, mode):
        self.sim = subprocess.Popen(
            ["/usr/bin/python3", SIM, "--model", str(model), "--mode", mode, "--com", str(COM),
             "--link-dir", self.ports, "--control", self.sock, "--static"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.sim.stdout.readline()
        self.assertTrue(line.startswith("upssim ready"), line)

    def run_upsctl(self, model, mode, *args):
        dev_file = os.path.join(self.tmp, "devfile.json")
        with open(dev_file, "w") as handle:
            json.dump([{"devType": 2, "devId": 0, "proto": model, "portType": 1, "com": COM,
                        "addr": 1, "baud": 9600, "mode": 1 if mode == "ascii" else 0,
                        "IP": "", "port": 0}], handle)
        env = dict(os.environ, UPS_COM_DIR=self.ports)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        done = subprocess.run([UPSCTL, "--app-dir", self.app, "--dev-file", dev_file] + list(args),
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True, timeout=60)
        self.assertEqual(done.returncode, 0)
        return [json.loads(line) for line in done.stdout.splitlines()]

    def check_model(self, model, mode):
        self.start_sim(model, mode)
        command(self.sock, "set 10006 231.4")
        lines = self.run_upsctl(model, mode, "--seconds", "3", "--interval", "500",
                                "--read", "10006,20011", "--write", "20011=1")
        self.assertTrue(lines[0]["ok"])
        writes = [l for l in lines if "write" in l]
        self.assertEqual(writes[0]["rows"], [{"sts": "1"}])
        links = [l["link"] for l in lines if "link" in l]
        self.assertEqual(links[-1], 30)
        last = [l for l in lines if "read" in l][-1]["rows"]
        self.assertEqual(last, [{"0": "231.4", "vId": 10006}, {"0": "1", "vId": 20011}])
        self.assertEqual(command(self.sock, "get 20011"), "ok 1")
        self.assertEqual(lines[-1]["event"], "stop")

    def test_model_2_rtu(self):
        self.check_model(2, "rtu")

    def test_model_3_ascii(self):
        self.check_model(3, "ascii")

    def test_no_device_side_without_configuration(self):
        os.remove(os.path.join(self.app, "cfg", "proto.db"))
        done = subprocess.run([UPSCTL, "--app-dir", self.app, "--seconds", "1"],
                              env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=30)
        self.assertEqual(done.returncode, 1)
        self.assertFalse(json.loads(done.stdout.splitlines()[0])["ok"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
