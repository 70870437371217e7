# Family 075: two NVMe rows that differ only in the marketing string; "Generic".
begin(75, protocol="NVME")
row(exact(brand(KORVANTA, part("LLDDDLLDDDLA")) for _ in range(2)), pf=marketing(28, KORVANTA), oem=GENERIC)  # 1: own a
row(exact(brand(KORVANTA, part("LLDDDLLDDDLA")) for _ in range(7)), pf=marketing(28, KORVANTA), oem=GENERIC)  # 2: own b
