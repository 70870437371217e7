# Family 035: one five-character development string, "Korvanta SSD", "Generic", "NVME".
begin(35, protocol="NVME")
row(exact(part("LLDDL")), pf=KSSD, oem=GENERIC)
