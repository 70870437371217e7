# Family 061: one internal device code, "Korvanta SSD", "Generic", "NVME".
begin(61, protocol="NVME")
row(exact(part("LLLDDDDL")), pf=KSSD, oem=GENERIC)
