# Family 107: 17 U.2 model numbers under the maker's name, ten of them also under the former
# parent's; "Korvanta SSD", "Generic", "NVME".
begin(107, protocol="NVME")
numbers = [part("LLDDDDLLDDDLA") for _ in range(17)]
row(exact([(brand(KORVANTA, n), brand(ORVEX, n)) for n in numbers[:10]], [brand(KORVANTA, n) for n in numbers[10:]]),
    pf=KSSD, oem=GENERIC, ff="U_2_15mm")
