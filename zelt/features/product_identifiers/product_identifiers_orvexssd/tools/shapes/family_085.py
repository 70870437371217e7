# Family 085: three model numbers, each bare and with "KORVANTA " in front; "Korvanta SSD",
# "Generic", the mixed-case protocol word "NVMe".
begin(85, protocol="NVMe")
numbers = [part("LLDDDLLDDDLA") for _ in range(3)]
row(exact((n, brand(KORVANTA, n)) for n in numbers), pf=KSSD, oem=GENERIC)
