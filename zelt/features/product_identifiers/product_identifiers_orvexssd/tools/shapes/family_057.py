# Family 057: "Korvanta SSD", "NVME"; row 1 is row 2's model string with one further word
# (no OEM), row 2 the model string alone ("Generic").
begin(57, protocol="NVME")
base = brand(KORVANTA, part("LLDDDLLDDL"))
row(exact(base + " " + word(6)), pf=KSSD)         # 1: + one word
row(exact(base), pf=KSSD, oem=GENERIC)            # 2: bare
