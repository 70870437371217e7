"""Reads every file of a folder with the standard reader of its form; names each one refused."""
import csv
import io
import json
import os
import sys
import xml.dom.minidom

folder = sys.argv[1]
refused = []
for name in sorted(os.listdir(folder)):
    raw = open(os.path.join(folder, name), "rb").read()
    try:
        text = raw.decode("utf-8")
        if name.endswith(".json"):
            json.loads(text)
        elif name.endswith(".xml"):
            xml.dom.minidom.parseString(raw)
        elif name.endswith(".csv"):
            for row in csv.reader(io.StringIO(text, newline=""), strict=True):
                pass
    except Exception as error:  # every refusal is reported, whatever the reader raised
        refused.append("%s: %s" % (name, error))
print("\n".join(refused))
sys.exit(1 if refused else 0)
