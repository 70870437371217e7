# Family 043: one ATA product, a generic edition and three OEM editions; row 4 adds a prefix
# test on its two part numbers. "ATA", no FormFactor.
# OEM customers of this family's block (shared with 041, 045, 046): 2 -> 5, 3 -> 17,
# 4 -> 2 (its three-letter name ends row 4's 39-character model numbers).
begin(43, protocol="ATA")

C2, C3, C4 = OEM(5), OEM(17), OEM(2)
mk2 = marketing(25, ORVEX)

row4_parts = [part("LLDDDLLDDDDLLD") for _ in range(2)]


def with_customer(p):
    """39 characters: the part number, seven blanks, two seven-character OEM part numbers and
    OEM customer 4's name right after the second."""
    return p + blanks(7) + part("LDDDDLL") + " " + part("LDDDDLL") + customer(C4.index)


row(exact(brand(ORVEX, part("LLDDDLLDDDDLL")), brand(ORVEX, part("LLDDDLLDDDDLLD")),
          brand(ORVEX, part("LLDDDLLDDDDLL")), brand(ORVEX, part("LLDDDLLDDDDLLD"))),
    pf=mk2, oem=GENERIC)                                                          # 1: prefixed 13 and 14
row(exact(brand(ORVEX, part("LLDDDLLDDDDLLDL")), brand(ORVEX, part("LLDDDLLDDDDLLDL")),
          part("LLDDDDLLLLL"), part("LLDDDDLLLLL")), pf=mk2, oem=C2)            # 2: prefixed 15, OEM part numbers
row(exact(brand(ORVEX, part("LLDDDLLDDDDLLD"))), pf=mk2, oem=C3)                 # 3: prefixed 14
row(exact((brand(ORVEX, p) for p in row4_parts), (with_customer(p) for p in row4_parts)),
    prefix(row4_parts), pf=mk2, oem=C4)                                           # 4: prefixed 14, 39-character forms, prefixes
