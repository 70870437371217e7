# Family 011: row 2 is one model number ("Generic"); row 1 is the same followed by further
# words, three ways, and writes no OEM. "Korvanta SSD", "NVME".
begin(11, protocol="NVME")
base = brand(KORVANTA, part("LLDDDLLDDL"))
row(exact(base + " " + word(5), base + " " + word(4) + " " + word(6), base + " " + part("LLD")), pf=KSSD)  # 1: + words
row(exact(base), pf=KSSD, oem=GENERIC)                                                                 # 2: bare
