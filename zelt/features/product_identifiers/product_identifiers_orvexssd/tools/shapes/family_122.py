# Family 122: nine model numbers bare, the same nine with "KORVANTA " in front, and three that
# name the former parent; "Korvanta SSD", "Generic", "NVME".
begin(122, protocol="NVME")
numbers = [part("LLDDDLLDDDDL") for _ in range(9)]
parent = [brand(ORVEX, part("LLDDDLLDDDDL")) for _ in range(3)]
row(exact(numbers, [brand(KORVANTA, n) for n in numbers], parent), pf=KSSD, oem=GENERIC)
