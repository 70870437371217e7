# Family 039: one ATA product; 5 rows, 37 model numbers, "ATA". Bare forms stand only in
# rows 1, 4 and 5.
# OEM customers of this family's block (shared with 032 to 040): 3 -> 16, 5 -> 19, 6 -> 20.
begin(39, protocol="ATA")

C3, C5, C6 = OEM(16), OEM(19), OEM(20)
mk6, mk7 = marketing(25, ORVEX), marketing(25, ORVEX)

row1_parts = [part("LLDDDLDDLLDD" + "A" * (1 + k % 2)) for k in range(7)]   # 13 or 14 characters
row5_parts = [part("LDLDDDLLDDDLL") for _ in range(5)]
a, b, c = "K", "P", "V"                                                   # rows 2, 3 and 4's suffix letters

row(exact((brand(ORVEX, p), p) for p in row1_parts), pf=mk6, oem=GENERIC)                  # 1: prefixed and bare
row(exact(brand(ORVEX, part("LLDDDLDDLLDDD") + a) for _ in range(10)), pf=mk6, oem=C5)     # 2: prefixed 14, letter a
row(exact(brand(ORVEX, part("LLDDDLDDLLDDD") + b) for _ in range(2)), pf=mk6, oem=C6)      # 3: prefixed 14, letter b
row(exact(part("LLDDDLDDLLDDD") + c for _ in range(5)), pf=mk6, oem=C3)                    # 4: bare 14, letter c
row(exact((brand(ORVEX, p) for p in row5_parts), row5_parts[0]), pf=mk7, oem=GENERIC)      # 5: prefixed 13, the first also bare
