#!/usr/bin/env python3
"""Turns the attribute catalogue's markdown tables into the two committed row files.

Usage: extract_catalogue.py CATALOGUE.md OUTPUT_DIR [--json FILE]
       (the catalogue is tools/catalogue.md: extract_catalogue.py tools/catalogue.md . in zelt/core/attributes)

The document holds tables with the header "| Key | Type | Display name | Note |". The first such table lists
the device attributes (zelt::core::attributes), every later one the feature properties
(zelt::features::properties), all in catalogue order. A Note holds, separated by "; ", the words
"function `full::name`", "alias of `full::name`" and "description "unit""; other Note words are remarks.

The script recomputes each function name with the naming rule (key without characters other than ASCII
letters and digits, then a number from 2 on for each later function of the same namespace with that base name)
and stops when a Note says otherwise, when an alias points at something that is not an earlier non-alias
definition, or when an alias row's type or display name differs from its target's. No text is retyped: the
keys, display names and units are copied byte for byte into C string literals.

Its output is committed and the build does not run it; the test attribute_rows_generated runs it over
tools/catalogue.md and compares what it makes with the committed row files byte for byte.
"""

import json
import re
import sys

HEADER = "| Key | Type | Display name | Note |"
ROW = re.compile(r'^\| `([^`]+)` \| `([^`]+)` \| "([^"]*)" \| (.*?) ?\|$')
DEVICE_NS = "zelt::core::attributes"
FEATURE_NS = "zelt::features::properties"
TYPES = {
    "string", "sint8", "sint16", "sint32", "sint64", "uint8", "uint16", "uint32", "uint64", "uint128",
    "ulong", "double", "boolean", "bytepointer", "list_uint64", "vectorOfStrings", "hexValue", "vectorOfPayloads",
}


def fail(message):
    sys.exit("extract_catalogue: " + message)


def read_tables(path):
    """Returns one list of raw rows per table, in document order."""
    tables = []
    current = None
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            line = line.rstrip("\n")
            if line == HEADER:
                current = []
                tables.append(current)
                continue
            if current is None:
                continue
            if line.startswith("|---"):
                continue
            if not line.startswith("|"):
                current = None
                continue
            match = ROW.match(line)
            if not match:
                fail(f"line {number}: row not understood: {line}")
            current.append((number,) + match.groups())
    return tables


def parse_note(number, note):
    function = alias = description = None
    for part in (p.strip() for p in note.split(";")):
        if not part:
            continue
        if part.startswith("function "):
            function = re.fullmatch(r"function `([^`]+)`", part)
            if not function:
                fail(f"line {number}: bad function note: {part}")
            function = function.group(1)
        elif part.startswith("alias of "):
            alias = re.fullmatch(r"alias of `([^`]+)`", part)
            if not alias:
                fail(f"line {number}: bad alias note: {part}")
            alias = alias.group(1)
        elif part.startswith("description "):
            description = re.fullmatch(r'description "([^"]*)"', part)
            if not description:
                fail(f"line {number}: bad description note: {part}")
            description = description.group(1)
    return function, alias, description


def build_rows(tables):
    if len(tables) < 2:
        fail("expected one device table and at least one feature table")
    rows = []
    counters = {DEVICE_NS: {}, FEATURE_NS: {}}
    by_name = {}
    for index, table in enumerate(tables):
        namespace = DEVICE_NS if index == 0 else FEATURE_NS
        for number, key, type_name, display, note in table:
            if type_name not in TYPES:
                fail(f"line {number}: unknown type {type_name}")
            for text in (key, display):
                if not text.isascii() or "\\" in text:
                    fail(f"line {number}: text needs escaping: {text!r}")
            function, alias, description = parse_note(number, note)
            base = re.sub(r"[^A-Za-z0-9]", "", key)
            seen = counters[namespace].get(base, 0) + 1
            counters[namespace][base] = seen
            name = base if seen == 1 else f"{base}{seen}"
            if function is not None and function != f"{namespace}::{name}":
                fail(f"line {number}: note names {function}, the rule gives {namespace}::{name}")
            row = {
                "namespace": namespace, "function": name, "key": key, "type": type_name,
                "display": display, "description": description or "", "alias": alias, "line": number,
            }
            full = f"{namespace}::{name}"
            if alias is not None:
                target = by_name.get(alias)
                if target is None or target["alias"] is not None:
                    fail(f"line {number}: alias target {alias} is not an earlier definition")
                if (target["key"], target["type"], target["display"]) != (key, type_name, display):
                    fail(f"line {number}: alias row differs from its target {alias}")
                if description:
                    fail(f"line {number}: an alias has no texts of its own")
            by_name[full] = row
            rows.append(row)
    return rows


def literal(text):
    return '"' + text + '"'


def write_rows(path, rows, intro):
    width = max(len(r["function"]) for r in rows) + 1
    type_width = max(len(r["type"]) for r in rows if r["alias"] is None) + 1
    key_width = max(len(literal(r["key"])) for r in rows if r["alias"] is None) + 1
    with open(path, "w", encoding="utf-8") as out:
        out.write(intro)
        for r in rows:
            name = (r["function"] + ",").ljust(width)
            if r["alias"] is not None:
                out.write(f"ZELT_ALIAS({name} ::{r['alias']})\n")
                continue
            type_name = (r["type"] + ",").ljust(type_width)
            key = (literal(r["key"]) + ",").ljust(key_width)
            out.write(f"ZELT_DEFINITION({name} {type_name} {key} {literal(r['display'])}, "
                      f"{literal(r['description'])})\n")


INTRO = """\
// clang-format off
// {title}: one row per definition function, in catalogue order. Generated by tools/extract_catalogue.py;
// edit the rows here only with the same care: the texts are stored byte for byte (trailing blanks included).
//
// ZELT_DEFINITION(function, value type, key, display name, description)
//   the value type names the type-name function of zelt::core::Attribute (uint32 -> uint32Type);
//   the description holds the unit, or is empty.
// ZELT_ALIAS(function, target)
//   the function returns its target's definition unchanged.
//
// No include guard: the including file defines the two macros.

"""


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--json"):
        sys.exit(__doc__)
    rows = build_rows(read_tables(argv[1]))
    device = [r for r in rows if r["namespace"] == DEVICE_NS]
    feature = [r for r in rows if r["namespace"] == FEATURE_NS]
    write_rows(f"{argv[2]}/DeviceAttributeRows.inc", device, INTRO.format(title="Device attributes"))
    write_rows(f"{argv[2]}/FeaturePropertyRows.inc", feature,
               INTRO.format(title="Feature parameters and log fields"))
    if len(argv) == 5:
        with open(argv[4], "w", encoding="utf-8") as out:
            json.dump(rows, out, indent=1)
    aliases = sum(1 for r in feature if r["alias"])
    print(f"{len(device)} device attributes, {len(feature) - aliases} feature properties, {aliases} aliases")


if __name__ == "__main__":
    main(sys.argv)
