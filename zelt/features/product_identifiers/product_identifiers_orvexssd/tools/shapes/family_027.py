# Family 027: one ATA product, the generic edition and six OEM customers; row 3 is a prefix
# test on bare 14-character part numbers. "ATA", no FormFactor.
# OEM customers of this family's block (shared with 026, 029, 031): 2 -> 17, 3 -> 1,
# 4 -> 18, 5 -> 19, 6 -> 20, 7 -> 21.
begin(27, protocol="ATA")

C2, C3, C4, C5, C6, C7 = OEM(17), OEM(1), OEM(18), OEM(19), OEM(20), OEM(21)
mk6 = marketing(25, ORVEX)


def pn(n):
    """A part number of n capitals and digits, beginning with a letter."""
    return part("L" + "A" * (n - 1))


def orvex(parts):
    return [brand(ORVEX, p) for p in parts]


oem11 = [pn(11) for _ in range(8)]
row6_parts = [pn(14) for _ in range(14)]

row(exact(orvex([pn(14) for _ in range(6)] + [pn(15) for _ in range(2)])), pf=mk6, oem=C5)  # 1: former parent's name, 14 and 15
row(exact(orvex(pn(14) for _ in range(4))), pf=mk6, oem=C3)                                  # 2: former parent's name, 14
row(prefix(pn(13) + letters(1) for _ in range(6)), pf=mk6, oem=C6)                           # 3: prefixes, bare 14 ending in a letter
row(exact(orvex([pn(13) for _ in range(18)] + [pn(14)] + [pn(15) for _ in range(4)]),      # 4: former parent's name: part numbers,
          brand(ORVEX, code()), brand(ORVEX, code() + " " + word(7))), pf=mk6, oem=GENERIC)   #    code name 2 alone and with a word
row(exact(oem11, [pn(13) for _ in range(4)], brand(ORVEX, oem11[0])), pf=mk6, oem=C2)       # 5: bare OEM part numbers, one also prefixed
row(exact((p, brand(ORVEX, p)) for p in row6_parts), pf=mk6, oem=C4)                         # 6: 14-character, bare and prefixed
row(exact(orvex(pn(14) for _ in range(4)), [pn(16) for _ in range(4)]), pf=mk6, oem=C7)      # 7: former parent's name, bare OEM 16
