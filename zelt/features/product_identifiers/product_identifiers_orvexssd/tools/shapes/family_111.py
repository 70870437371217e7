# Family 111: "Korvanta SSD", "NVME"; row 1 one model number without an OEM, row 2 four U.2
# model numbers ("Generic").
begin(111, protocol="NVME")
row(exact(brand(KORVANTA, part("LLDDDDLLDDDL"))), pf=KSSD)                                                 # 1
row(exact(brand(KORVANTA, part("LLDDDDLLDDDL")) for _ in range(4)), pf=KSSD, oem=GENERIC, ff="U_2_15mm")  # 2
