# Family 083: one row of 28 "KORVANTA " model numbers, "Generic", "NVME", "E1_L_9_5mm".
begin(83, protocol="NVME")
row(exact(brand(KORVANTA, part("LLDDDDLLDDDLA")) for _ in range(28)), pf=marketing(28, KORVANTA), oem=GENERIC, ff="E1_L_9_5mm")
