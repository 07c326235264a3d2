#!/usr/bin/env python3
"""Installs the build into a fresh prefix and checks the installed tree: each
file at its place, nothing else, icons of the sizes their folders promise, and
the desktop file and metainfo naming what was really installed."""

import argparse
import configparser
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

APP_ID = "org.tastoro.Tastoro"
PNG_SIZES = (16, 32, 48, 64, 128, 256)

EXPECTED = {
    "bin/tastoro",
    "lib/tastoro/modules/libtastoro-history.so",
    "lib/tastoro/modules/libtastoro-beat.so",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "share/doc/tastoro/copyright",
    "share/doc/tastoro/changelog.Debian.gz",
    "share/man/man1/tastoro.1.gz",
    "share/lintian/overrides/tastoro",
} | {f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in PNG_SIZES}

failures = []


def fail(message):
    failures.append(message)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def installed_files(prefix):
    found = set()
    for root, _, files in os.walk(prefix):
        for name in files:
            found.add(os.path.relpath(os.path.join(root, name), prefix))
    return found


def check_tree(prefix):
    found = installed_files(prefix)
    for path in sorted(EXPECTED - found):
        fail(f"not installed: {path}")
    for path in sorted(found - EXPECTED):
        fail(f"installed but not expected: {path}")

    binary = os.path.join(prefix, "bin/tastoro")
    if os.path.isfile(binary) and not os.access(binary, os.X_OK):
        fail("bin/tastoro is not executable")

    for n in PNG_SIZES:
        path = os.path.join(prefix, f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png")
        if os.path.isfile(path):
            size = png_size(path)
            if size != (n, n):
                fail(f"{n}x{n} icon is {size}, not a {n}x{n} PNG")

    svg = os.path.join(prefix, f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")
    if os.path.isfile(svg):
        root = ET.parse(svg).getroot()
        if root.tag != "{http://www.w3.org/2000/svg}svg":
            fail(f"scalable icon's root element is {root.tag}, not svg")


def check_desktop_entry(prefix):
    path = os.path.join(prefix, f"share/applications/{APP_ID}.desktop")
    if not os.path.isfile(path):
        return
    parser = configparser.RawConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    entry = parser["Desktop Entry"]
    # The menu finds the program and its icon only through these names.
    if not os.path.isfile(os.path.join(prefix, "bin", entry.get("Exec", "").split()[0])):
        fail(f"Exec={entry.get('Exec')} names no installed program")
    if entry.get("Icon") != APP_ID:
        fail(f"Icon={entry.get('Icon')} is not the installed icon name {APP_ID}")


def check_metainfo(prefix, version):
    path = os.path.join(prefix, f"share/metainfo/{APP_ID}.metainfo.xml")
    if not os.path.isfile(path):
        return
    root = ET.parse(path).getroot()
    if root.findtext("id") != APP_ID:
        fail(f"metainfo id is {root.findtext('id')}")
    launchable = root.findtext("launchable[@type='desktop-id']")
    if launchable != f"{APP_ID}.desktop":
        fail(f"metainfo launchable {launchable} is not the installed desktop file")
    if root.findtext("provides/binary") != "tastoro":
        fail("metainfo does not provide the binary tastoro")
    # Software centres show the first release as the current version.
    newest = root.find("releases/release")
    if newest is None or newest.get("version") != version:
        got = None if newest is None else newest.get("version")
        fail(f"newest release in metainfo is {got}, the project is {version}")


def main():
    args = argparse.ArgumentParser()
    args.add_argument("--build", required=True, help="configured and built build tree")
    args.add_argument("--prefix", required=True, help="scratch folder to install into")
    args.add_argument("--version", required=True, help="the project's version")
    args.add_argument("--cmake", default="cmake")
    options = args.parse_args()

    shutil.rmtree(options.prefix, ignore_errors=True)
    subprocess.run([options.cmake, "--install", options.build, "--prefix", options.prefix],
                   check=True)

    check_tree(options.prefix)
    check_desktop_entry(options.prefix)
    check_metainfo(options.prefix, options.version)

    for message in failures:
        print(f"FAIL: {message}", file=sys.stderr)
    if failures:
        return 1
    print(f"installed tree under {options.prefix} is complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
