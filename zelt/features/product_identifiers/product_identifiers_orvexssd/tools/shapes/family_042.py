# Family 042: "Korvanta SSD", "NVME"; row 1 the family's code name with further words (no OEM),
# row 2 two model numbers ("Generic").
begin(42, protocol="NVME")
row(exact(code() + " " + word(6) + " " + part("LD") for _ in range(10)), pf=KSSD)             # 1: code name + words
row(exact(brand(KORVANTA, part("LLDDDLLDDDLA")) for _ in range(2)), pf=KSSD, oem=GENERIC)     # 2
