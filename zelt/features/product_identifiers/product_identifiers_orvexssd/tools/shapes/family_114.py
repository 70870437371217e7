# Family 114: six M.2 SATA model numbers, "Korvanta SSD", "Generic", "ATA".
begin(114, protocol="ATA")
row(exact(brand(KORVANTA, part("LLDDDLLDDDLA")) for _ in range(6)), pf=KSSD, oem=GENERIC, ff="M_2")
