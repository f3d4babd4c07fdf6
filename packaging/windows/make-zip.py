"""Writes a zip that depends only on its files' contents: the entries in the
order given, each dated SOURCE_DATE_EPOCH (UTC; 1980 at the earliest, the
format's first year), with fixed permissions and compression.

    make-zip.py OUTPUT NAME=PATH...
"""
import os
import sys
import time
import zipfile


def main(output, entries):
    epoch = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)
    date_time = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(output + ".tmp", "w") as archive:
        for entry in entries:
            name, path = entry.split("=", 1)
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: no Unix owner or mode bits
            info.external_attr = 0
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
