# Family 037: "Korvanta SSD", "NVME"; row 1 the family's code name with further words (no OEM),
# row 2 45 model numbers ("Generic", "SFF_7mm").
begin(37, protocol="NVME")
engineering = [code() + " " + word(5) + " " + part("LD") for _ in range(8)]
row(exact(engineering), pf=KSSD)                                                                            # 1: code name + words
row(exact(brand(KORVANTA, part("LLDDDDLLDDLA")) for _ in range(45)), pf=KSSD, oem=GENERIC, ff="SFF_7mm")  # 2
