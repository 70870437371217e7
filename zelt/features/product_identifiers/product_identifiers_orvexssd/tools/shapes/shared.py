"""Literals that two families test, defined once (emitted as model_tables/SharedLiterals.h).

Invented placeholders in the forms the catalogue fixes, not the maker's data.
"""

# Family 005's ten base part numbers (13 capitals and digits): series one holds base part
# numbers 1, 2, 8, 9 and 10, series two 3 to 7; the series differ in their letters. The four
# digits are the capacity code; base part number 2's has a leading zero.
SERIES_ONE, SERIES_TWO = "MXKA", "MXKB"
CAPACITY_CODES = ("0120", "0240", "0480", "0960", "1920")
TAIL = "TZ4D9"


def _base(k):
    if k in (1, 2, 8, 9, 10):
        return SERIES_ONE + CAPACITY_CODES[(1, 2, 8, 9, 10).index(k)] + TAIL
    return SERIES_TWO + CAPACITY_CODES[k - 3] + TAIL


BASE_PART_005 = {k: _base(k) for k in range(1, 11)}
SUFFIX_005_080 = "Q"  # the one capital letter of 005's rows 21 to 30 (its customer 2 form)

# name -> text
LITERALS = {}
for k in range(1, 11):
    LITERALS[f"f005_080_plain_{k:02d}"] = "ORVEX " + BASE_PART_005[k]
    LITERALS[f"f005_080_suffix_{k:02d}"] = "ORVEX " + BASE_PART_005[k] + SUFFIX_005_080
LITERALS.update({
    "f029_089": "ORVEX LK7V2M3PC9RA4",        # 029 row 2, 089 row 1
    "f029_121": "ORVEX JH3N8TX05QWV2",        # 029 row 1, 121 row 8
    "f046_068": "PZ4482071KQRMT",             # 046 row 6, 068 row 18 (an OEM part number)
    "f046_098": "KORVANTA ZV9X3160T4EQ7M",    # 046 row 9, 098 row 3
    "f086_112_row1": "ORVEX VN6T0320H8KD1",   # 086 row 1, 112 row 1
    "f086_112_row3": "KORVANTA VN6T0640H8KD2E",  # 086 row 1, 112 row 3
})

# Family 005's serial pattern: two wildcards, the fixed letter T, four class letters outside
# S, T and U (so no family-080 pattern accepts a serial that it accepts), thirteen wildcards.
PATTERNS = {
    "serial005": "..T[VWXY].............*",
}
