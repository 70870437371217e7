# Family 084: one row of 16 U.2 model numbers, its own marketing string, "Generic", "NVME".
begin(84, protocol="NVME")
row(exact(brand(KORVANTA, part("LLDDDLLDDDDLA")) for _ in range(16)), pf=marketing(28, KORVANTA), oem=GENERIC, ff="U_2_15mm")
