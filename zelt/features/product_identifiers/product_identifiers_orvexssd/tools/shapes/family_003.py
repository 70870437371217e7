# Family 003: one row of 23 "KORVANTA " model numbers, "Generic", "NVME", "E1_L_9_5mm".
begin(3, protocol="NVME")
mk = marketing(28, KORVANTA)
row(exact(brand(KORVANTA, part("LLDDDDLLDDDLA")) for _ in range(23)), pf=mk, oem=GENERIC, ff="E1_L_9_5mm")
