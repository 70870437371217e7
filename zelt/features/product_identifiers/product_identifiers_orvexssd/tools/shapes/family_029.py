# Family 029: one NVMe product with its engineering and test builds; 3 rows, 40 model
# numbers, "NVME". Row 1 writes no OEM; one model number of row 1 also stands in family 121,
# one of row 2 in family 089.
# OEM customers of this family's block (shared with 026, 027, 031): 8 -> 2.
begin(29, protocol="NVME")

C8 = OEM(2)
mk7 = marketing(25, ORVEX)
name = code()  # code name 3 upper-cased, 18 characters


def pn(n):
    """A part number of n capitals and digits, beginning with a letter."""
    return part("L" + "A" * (n - 1))


# Row 1: engineering designations: the code name and one to three words, or two words before
# it with or without one after it; each fits the drive's 40-character model field.
row1_engineering = [
    name + " " + word(4),
    name + " " + tb(3.2),
    name + " " + word(5) + " " + tb(6.4),
    name + " " + word(3) + " " + word(6),
    name + " " + word(4) + " " + word(4) + " " + gb(800),
    name + " " + word(5) + " " + word(3) + " " + word(4),
    name + " " + gb(1600) + " " + word(4),
    name + " " + word(8),
    word(4) + " " + word(5) + " " + name,
    word(6) + " " + word(3) + " " + name,
    word(5) + " " + word(4) + " " + name + " " + word(4),
    word(3) + " " + word(5) + " " + name + " " + tb(1.6),
    word(4) + " " + word(4) + " " + name + " " + word(5),
    word(7) + " " + word(3) + " " + name,
    word(3) + " " + word(3) + " " + name + " " + gb(3200),
    word(3) + " " + word(3) + " " + name + " " + word(6),
]

row(exact((brand(ORVEX, d) for d in row1_engineering), SHARED["f029_121"], brand(ORVEX, pn(13))),
    pf=mk7)                                                                     # 1: engineering builds, two part numbers; no OEM
row(exact(SHARED["f029_089"], (brand(ORVEX, pn(13)) for _ in range(17))),
    exact(brand(ORVEX, name), brand(ORVEX, name + " " + word(5)), brand(ORVEX, name + " " + word(4) + " " + tb(3.84))),
    pf=mk7, oem=GENERIC)                                                        # 2: 18 part numbers, code name alone and with words
row(exact(brand(ORVEX, pn(14))), pf=mk7, oem=C8, ff="U_2_15mm")                 # 3: one 14-character part number
