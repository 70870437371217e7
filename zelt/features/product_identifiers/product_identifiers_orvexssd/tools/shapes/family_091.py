# Family 091: 17 NVMe model numbers ("Generic", no form factor); row 2 one U.2 drive for an OEM.
begin(91, protocol="NVME")
mk = marketing(28, KORVANTA)
row(exact(brand(KORVANTA, part("LLDDDLLDDDDL")) for _ in range(17)), pf=mk, oem=GENERIC)   # 1
row(exact(part("LLDDDLLDDDDL")), pf=mk, oem=OEM(4), ff="U_2_15mm")                        # 2: an OEM's
