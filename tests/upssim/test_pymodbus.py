"""pymodbus as master reads and writes the simulator over a pseudo-terminal, RTU and ASCII."""

import logging
import unittest

import simtest
from pymodbus.client import ModbusSerialClient
from pymodbus.transaction import ModbusAsciiFramer, ModbusRtuFramer

logging.getLogger("pymodbus").setLevel(logging.CRITICAL)


class StandardFunctions:
    MODE = None
    FRAMER = None

    @classmethod
    def setUpClass(cls):
        cls.sim = simtest.RunningSim("--static", "--mode", cls.MODE, "--addr", "7")
        cls.client = ModbusSerialClient(cls.sim.link, framer=cls.FRAMER, baudrate=9600,
                                        timeout=1, retries=0)
        assert cls.client.connect()

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.sim.stop()

    def test_reads_of_the_four_spaces(self):
        r = self.client.read_input_registers(0, 13, slave=7)
        self.assertFalse(r.isError(), r)
        self.assertEqual(r.registers, [0x0005, 0, 0xFF83, 0x0001, 0x1170, 0x3FC0, 0, 0x4142, 0,
                                       0, 0, 0, 7])
        r = self.client.read_holding_registers(100, 5, slave=7)
        self.assertEqual(r.registers, [230, 0x13, 0, 0xFFFF, 0xFFFE])
        r = self.client.read_coils(0, 3, slave=7)
        self.assertEqual(r.bits[:3], [False, False, True])
        r = self.client.read_discrete_inputs(0, 4, slave=7)
        self.assertEqual(r.bits[:4], [True, False, False, True])

    def test_writes_read_back(self):
        self.assertFalse(self.client.write_register(101, 0x0024, slave=7).isError())
        self.assertEqual(self.sim.ok("get 20001"), "4")
        self.assertEqual(self.sim.ok("get 20002"), "1793")
        self.assertFalse(self.client.write_registers(103, [0xFFFF, 0xFF9C], slave=7).isError())
        self.assertEqual(self.client.read_holding_registers(103, 2, slave=7).registers,
                         [0xFFFF, 0xFF9C])
        self.assertEqual(self.sim.ok("get 20003"), "-100")
        self.assertFalse(self.client.write_coil(0, True, slave=7).isError())
        self.assertFalse(self.client.write_coils(2, [False], slave=7).isError())
        self.assertEqual(self.client.read_coils(0, 3, slave=7).bits[:3], [True, False, False])
        # written at 200 with the device's own function, but 6 reaches the same variable
        self.assertFalse(self.client.write_register(200, 9, slave=7).isError())
        self.assertEqual(self.client.read_holding_registers(110, 1, slave=7).registers, [9])

    def test_exceptions_and_silence(self):
        r = self.client.read_holding_registers(200, 20, slave=7)
        self.assertTrue(r.isError())
        self.assertEqual(r.exception_code, 2)
        r = self.client.read_input_registers(0, 1, slave=8)
        self.assertTrue(r.isError())                # no reply from another slave
        self.assertEqual(self.sim.ok("get 10006"), "7")
        self.assertFalse(self.client.read_input_registers(12, 1, slave=7).isError())


class Rtu(StandardFunctions, unittest.TestCase):
    MODE = "rtu"
    FRAMER = ModbusRtuFramer


class Ascii(StandardFunctions, unittest.TestCase):
    MODE = "ascii"
    FRAMER = ModbusAsciiFramer


if __name__ == "__main__":
    unittest.main()
