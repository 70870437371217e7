# Family 032: one NVMe product; 3 rows, 54 model numbers, "NVME". Row 2 writes no OEM.
begin(32, protocol="NVME")

mk1, mk2 = marketing(25, ORVEX), marketing(25, ORVEX)


def pn(n):
    """A part number of n capitals and digits, beginning with a letter."""
    return part("L" + "A" * (n - 1))


row1_lengths = [13] * 10 + [14] * 10 + [15] * 10 + [16] * 7        # 37 part numbers
row2_parts = [pn(16), pn(17), pn(16)]
# Four suffix forms each for the first two of row 2's part numbers: one or two groups of an
# underscore and letters, or letters and digits.
suffixes = [
    ["_" + letters(2), "_" + part("LD"), "_" + letters(3) + "_" + part("LLD"), "_" + part("LDL") + "_" + letters(2)],
    ["_" + letters(3), "_" + part("LLD"), "_" + letters(2) + "_" + letters(2), "_" + part("LD") + "_" + part("LLDD")],
]

row(exact((brand(ORVEX, pn(n)) for n in row1_lengths), brand(ORVEX, word(9) + " " + word(10))),
    pf=mk1, oem=GENERIC)                                                       # 1: prefixed 13 to 16, one of two words (26)
row(exact(brand(ORVEX, row2_parts[0]), (brand(ORVEX, row2_parts[0] + s) for s in suffixes[0]),
          brand(ORVEX, row2_parts[1]), (brand(ORVEX, row2_parts[1] + s) for s in suffixes[1]),
          brand(ORVEX, row2_parts[2])), pf=mk1)                                # 2: prefixed 16 / 17 with suffix forms; no OEM
row(exact(brand(ORVEX, pn(13)) for _ in range(5)), pf=mk2, oem=GENERIC)        # 3: prefixed 13
