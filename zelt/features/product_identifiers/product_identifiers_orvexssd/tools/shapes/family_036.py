# Family 036: one ATA product; 5 rows, 16 model numbers, "ATA", no ConfigID, LSI or
# FormFactor. Rows 2 to 5 build on row 1's part numbers with suffixes.
# OEM customers of this family's block (shared with 032 to 040): 1 -> 15, 2 -> 17,
# 3 -> 16, 4 -> 18.
begin(36, protocol="ATA")

C1, C2, C3, C4 = OEM(15), OEM(17), OEM(16), OEM(18)
mk4 = marketing(25, ORVEX)

base = [part("LLDDDLLDDDLLD") for _ in range(3)]                  # row 1's part numbers
two = letters(2)                                                   # row 2's suffix
s3, s4, s5 = "R", "T", "W"                                         # rows 3, 4 and 5's suffix letters

row(exact(brand(ORVEX, p) for p in base), pf=mk4, oem=GENERIC)                                   # 1: prefixed 13
row(exact((brand(ORVEX, p + two) for p in base), (part("LLDDDDLLLDD") for _ in range(3))),
    pf=mk4, oem=C1)                                                                              # 2: prefixed 15, OEM part numbers
row(exact(brand(ORVEX, base[0] + s3), brand(ORVEX, base[1] + s3)), pf=mk4, oem=C2)               # 3: prefixed 14
row(exact(brand(ORVEX, base[2] + s4), base[2] + s4), pf=mk4, oem=C3)                             # 4: prefixed and bare 14
row(exact(brand(ORVEX, p + s5) + blanks(11) + digits(9) for p in base), pf=mk4, oem=C4)          # 5: 40 characters
