# Family 045: one NVMe product, a generic edition and three OEM editions that add one letter
# each to a part number; "NVME", no FormFactor.
# OEM customers of this family's block (shared with 041, 043, 046): 1 -> 15, 5 -> 16 (family
# 038's OEM, so that the identifier's exception for it is reachable), 6 -> 18.
begin(45, protocol="NVME")

C1, C5, C6 = OEM(15), OEM(16), OEM(18)
mk3 = marketing(25, ORVEX)

base = [part("LLDDLLDDDDLLD") for _ in range(12)]                 # 13 characters
b, c, d = "E", "H", "M"                                           # rows 2, 3 and 4's suffix letters

row(exact((brand(ORVEX, p) for p in base), brand(ORVEX, part("LLDDLLDDDDLLDD"))), pf=mk3, oem=GENERIC)  # 1: prefixed 13, one 14
row(exact(brand(ORVEX, p + b) for p in base[0:2]), pf=mk3, oem=C1)      # 2: part number + letter b
row(exact(brand(ORVEX, p + c) for p in base[2:6]), pf=mk3, oem=C5)      # 3: part number + letter c
row(exact(brand(ORVEX, p + d) for p in base[6:9]), pf=mk3, oem=C6)      # 4: part number + letter d
