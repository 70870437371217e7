# Family 094: three NVMe rows: no OEM; "Generic" add-in cards; an OEM's.
begin(94, protocol="NVME")
mk = marketing(28, KORVANTA)
row(exact(brand(KORVANTA, part("LLDDDLLDDDLA")) for _ in range(3)), pf=mk)                            # 1: no OEM
row(exact(brand(KORVANTA, part("LLDDDLLDDDLA")) for _ in range(9)), pf=mk, oem=GENERIC, ff="x4_AIC")  # 2: x4 cards
row(exact(part("LLDDDLLDDDLA") for _ in range(3)), pf=mk, oem=OEM(8))                                 # 3: an OEM's
