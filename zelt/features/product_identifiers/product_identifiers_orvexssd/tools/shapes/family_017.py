# Family 017: 25 NVMe model strings, two of them engineering names built from the family's code
# name; "Korvanta SSD", "Generic", "NVME".
begin(17, protocol="NVME")
engineering = [code() + " " + word(4), code() + " " + part("LD")]
row(exact([brand(KORVANTA, part("LLDDDDLLDDLA")) for _ in range(23)], engineering), pf=KSSD, oem=GENERIC)
