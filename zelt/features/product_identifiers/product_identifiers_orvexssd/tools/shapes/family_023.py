# Family 023: five ATA rows; row 3 holds the 40-byte ATA model-field layouts that carry
# customer 1's name, row 5 the bare 14-character forms of its own part numbers.
begin(23, protocol="ATA")

mk = marketing(25, ORVEX)
# OEM customers 1, 4, 5, 6 of the table of families 019 to 023 (1 is also 019's).
C1, C4, C5, C6 = OEM(0), OEM(11), OEM(12), OEM(13)


def bare_a1():
    """A 13-character part number and one letter."""
    return part("LLDLLDDDLDLLD") + letters(1)


def orvex(parts):
    return [brand(ORVEX, p) for p in parts]


row(exact(orvex(part("LLDLLDDDLDLLD") for _ in range(19))), pf=mk, oem=GENERIC)     # row 1: form A
row(exact(orvex(bare_a1() for _ in range(4)), [part("LLDDDDLLLLL") for _ in range(11)]),  # row 2
    pf=mk, oem=C4)
# row 3: eight of form A1; six 40-character layouts (part number and letter, seven blanks,
# a customer part number, six blanks, the customer's name) and one of 39 (two customer part
# numbers, an abbreviated name)
NAME = customer(0)
assert len(NAME) == 6
LAYOUT = [f"{bare_a1()}{blanks(7)}{part('DDLDDDD')}{blanks(6)}{NAME}" for _ in range(6)]
LAYOUT.append(f"{bare_a1()}{blanks(7)}{part('DDLDDDD')} {part('DDLDDDD')} {NAME[:2]}")
assert [len(x) for x in LAYOUT] == [40] * 6 + [39]
row(exact(orvex(bare_a1() for _ in range(8)), LAYOUT), pf=mk, oem=C1)
row(exact(orvex(bare_a1() for _ in range(4))), pf=mk, oem=C5)                       # row 4: form A1
# row 5: twelve of form A1, eleven of them also bare
R5 = [bare_a1() for _ in range(12)]
row(exact(orvex(R5), R5[:11]), pf=mk, oem=C6)

_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 76 and len(set(_lits)) == 76
