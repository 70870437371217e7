# Family 018: one ATA product line: six model rows and, between rows 2 and 4, a row of twelve
# bare 14-character prefixes (case ignored, any continuation).
begin(18, protocol="ATA")

mk = marketing(25, ORVEX)
# OEM customers of the table that families 009, 012, 016 and 018 share.
C1, C2, C3, C4, C8, C9 = OEM(9), OEM(10), OEM(11), OEM(12), OEM(13), OEM(14)


def orvex(parts):
    return [brand(ORVEX, p) for p in parts]


# Part numbers begin with letters; the prefixes begin with two digits, so no model number of
# this family (or a part number of its form) begins with one of them.
def p13():
    return part("LLLDDDDLLDDDL")


def p14():
    return part("LLLDDDDLLDDDLL")


def p15():
    return part("LLLDDDDLLDDDLLD")


row(exact(orvex(p15() for _ in range(5))), pf=mk, oem=C8)              # row 1: 15 characters
row(exact(orvex(p14() for _ in range(12))), pf=mk, oem=C2)             # row 2: 14 characters
PREFIXES = [part("DDLLDDDDLLLLDD") for _ in range(12)]
row(prefix(PREFIXES), pf=mk, oem=C4)                                   # row 3: bare prefixes
row(exact(orvex(p13() for _ in range(12)), orvex(p14() for _ in range(12)),  # row 4
          orvex(p15() for _ in range(7)),
          brand(ORVEX, code()), brand(ORVEX, f"{code()} {word(10)}")), pf=mk, oem=GENERIC)
row(exact(part("LLDDDDLLLLL") for _ in range(14)), pf=mk, oem=C1)      # row 5: OEM part numbers
P6 = [p14() for _ in range(32)]
row(exact([p, brand(ORVEX, p)] for p in P6), pf=mk, oem=C3)            # row 6: bare and branded
row(exact(orvex(p14() for _ in range(4))), pf=mk, oem=C9)              # row 7

_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 144 and len(set(_lits)) == 144
assert len(code()) == 10
assert not any(lit.startswith(p) for p in PREFIXES for lit in _lits if lit not in PREFIXES)
