# Family 013: four engineering names (not part numbers), "Korvanta SSD", no OEM, "NVME",
# "EDSFF_3S".
begin(13, protocol="NVME")
row(exact(word(7) + " " + part("LLD") for _ in range(4)), pf=KSSD, ff="EDSFF_3S")
