# Family 056: two U.2 model numbers made for one OEM, "Korvanta SSD", "NVME".
begin(56, protocol="NVME")
row(exact(part("LLDDDDLLDDDL") for _ in range(2)), pf=KSSD, oem=OEM(8), ff="U_2_15mm")
