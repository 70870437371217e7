# Family 034: "Korvanta SSD", "NVME"; row 1 eleven U.2 drives ("Generic"), row 2 three EDSFF
# drives without an OEM.
begin(34, protocol="NVME")
row(exact(brand(KORVANTA, part("LLDDDLLDDDLA")) for _ in range(11)), pf=KSSD, oem=GENERIC, ff="U_2_15mm")  # 1
row(exact(brand(KORVANTA, part("LLDDDLLDDDLA")) for _ in range(3)), pf=KSSD, ff="EDSFF_3S")                # 2
