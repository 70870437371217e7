# Family 008: the former parent's NVMe drives, 18 "ORVEX " model numbers, "Korvanta SSD",
# "Generic", the mixed-case protocol word "NVMe".
begin(8, protocol="NVMe")
row(exact(brand(ORVEX, part("LLDDDLLDDDDLA")) for _ in range(18)), pf=KSSD, oem=GENERIC)
