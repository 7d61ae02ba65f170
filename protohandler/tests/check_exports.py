#!/usr/bin/env python3
"""Reads a server library from outside: nm lists its four entry points and, for the page
protocol library (--call), a fresh process loads it with ctypes and calls them.

Usage: check_exports.py <library.so> <nm> [--call]
"""

import ctypes
import subprocess
import sys
import uuid


def guid(text):
    return (ctypes.c_ubyte * 16).from_buffer_copy(uuid.UUID(text).bytes_le)


def main():
    library, nm = sys.argv[1], sys.argv[2]
    symbols = subprocess.run([nm, "-D", "--defined-only", library], capture_output=True, text=True,
                             check=True).stdout.split()
    for name in ("DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"):
        assert name in symbols, f"{name} is not exported"
    if "--call" not in sys.argv[3:]:
        print("exports listed")
        return

    lib = ctypes.CDLL(library)
    for name in ("DllCanUnloadNow", "DllGetClassObject"):
        getattr(lib, name).restype = ctypes.c_uint32
    assert lib.DllCanUnloadNow() == 0, "a fresh library holds a lock"
    clsid = guid("7AD7800E-BB1A-45F1-B520-1CBE7FF06D38")
    iid_factory = guid("00000001-0000-0000-C000-000000000046")
    assert lib.DllGetClassObject(clsid, iid_factory, None) == 0x80004003, "a null out pointer is not E_POINTER"
    out = ctypes.c_void_p()
    assert lib.DllGetClassObject(clsid, iid_factory, ctypes.byref(out)) == 0 and out.value
    assert lib.DllCanUnloadNow() == 1, "the class object does not keep the library loaded"
    print("exports checked")


if __name__ == "__main__":
    main()
