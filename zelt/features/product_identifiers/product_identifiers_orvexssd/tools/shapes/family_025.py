# Family 025: one NVMe product line: a generic row of 44 model numbers (code-name forms, plain
# part numbers and suffixed ones), four single customer rows and one U.2 row.
begin(25, protocol="NVME")

MK2, MK3, MK4 = marketing(25, ORVEX), marketing(25, ORVEX), marketing(25, ORVEX)
C5, C6 = OEM(13), OEM(14)  # OEM customers 5 and 6 of the table of families 024 and 025
LETTER5, LETTER6 = "F", "N"


def p13():
    return part("LLDDDLLLDDLDL")


# row 1: the code name alone and with one or two words (26 to 37 characters); 23 plain part
# numbers; 17 of them followed by a suffix of 2 to 13 letters, digits and underscores
CODE_FORMS = [brand(ORVEX, code()), brand(ORVEX, f"{code()} {word(4)}"),
              brand(ORVEX, f"{code()} {word(6)}"), brand(ORVEX, f"{code()} {word(4)} {word(5)}")]
PLAIN = [p13() for _ in range(23)]
SUFFIXES = ["_A", "LP", "_OEM", "E2", "_SED", "KIT", "_2280", "_T4", "BULK", "_RETAIL", "X_1",
            "_LP_KIT", "_TRAY_BULK", "DDR_4", "_B2B_PACK_TAB", "_M2", "ENT_24X7"]
assert len(SUFFIXES) == 17 and min(map(len, SUFFIXES)) == 2 and max(map(len, SUFFIXES)) == 13
row(exact(CODE_FORMS, [brand(ORVEX, p) for p in PLAIN],
          [brand(ORVEX, p + s) for p, s in zip(PLAIN, SUFFIXES)]), pf=MK2, oem=GENERIC)
A, B, U2 = p13(), p13(), p13()
row(exact(brand(ORVEX, A + LETTER5)), pf=MK2, oem=C5)                                # row 2
row(exact(brand(ORVEX, A + LETTER6)), pf=MK2, oem=C6)                                # row 3
row(exact(brand(ORVEX, U2)), pf=MK3, oem=GENERIC, ff="U_2_15mm")                     # row 4
row(exact(brand(ORVEX, B + LETTER5)), pf=MK4, oem=C5)                                # row 5
row(exact(brand(ORVEX, B + LETTER6)), pf=MK4, oem=C6)                                # row 6

_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 49 and len(set(_lits)) == 49
assert [len(x) for x in _lits[:4]] == [26, 31, 33, 37]
