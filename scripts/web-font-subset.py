#!/usr/bin/env python3
"""The browser package's font while the content ships the whole Noto Sans CJK collection: its
Simplified Chinese face cut to the characters the content and the UI texts use (every text of the
database and of strings.plist), plus printable ASCII and the CJK punctuation a user may type, so
that the menu's download stays small. Written as one face; the text engine finds the face by its
family name.
  web-font-subset.py ASSETS_DIR OUT_FILE"""
import sqlite3
import subprocess
import sys
import tempfile

assets, out = sys.argv[1], sys.argv[2]
chars = set(chr(c) for c in range(0x20, 0x7F))
chars.update(chr(c) for c in range(0x3000, 0x3040))  # CJK punctuation
chars.update(chr(c) for c in range(0xFF01, 0xFF5F))  # full-width forms
db = sqlite3.connect(f"file:{assets}/fablewick.db3?mode=ro", uri=True)
for (table,) in db.execute("select name from sqlite_master where type = 'table'"):
    for row in db.execute(f'select * from "{table}"'):
        for value in row:
            if isinstance(value, str):
                chars.update(value)
with open(f"{assets}/strings.plist", encoding="utf-8") as f:
    chars.update(f.read())
chars = {c for c in chars if c.isprintable()}
with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as text:
    text.write("".join(sorted(chars)))
    text.flush()
    subprocess.run(["pyftsubset", f"{assets}/fonts/NotoSansCJK-Regular.ttc", "--font-number=2",
                    f"--text-file={text.name}", f"--output-file={out}", "--layout-features=*",
                    "--no-hinting", "--desubroutinize"], check=True)
print(f"web font: {len(chars)} characters")
