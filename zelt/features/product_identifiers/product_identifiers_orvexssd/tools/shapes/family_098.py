# Family 098: "Korvanta SSD", "NVME"; row 1 no OEM, row 2 an OEM's U.2 drives, row 3 the model
# number that family 046 tests too (this family runs later, so its values stay).
begin(98, protocol="NVME")
row(exact(brand(KORVANTA, part("LLDDDDLLDDDL")) for _ in range(2)), pf=KSSD)                            # 1: no OEM
row(exact(part("LLDDDDLLDDDL") for _ in range(16)), pf=KSSD, oem=OEM(5), ff="U_2_15mm")                 # 2: OEM a
row(exact(SHARED["f046_098"]), pf=KSSD, oem=OEM(6), ff="E1S_9_5mm")                                     # 3: shared with 046
