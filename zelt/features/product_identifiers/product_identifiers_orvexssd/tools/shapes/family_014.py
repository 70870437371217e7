# Family 014: drives that answer over their serial console (protocol word "UART"),
# "Korvanta SSD"; row 1 writes no OEM and no form factor, row 2 "Generic" and "_2280".
begin(14, protocol="UART")
row(exact(part("LLLDDDDLLDDL") for _ in range(10)), pf=KSSD)                          # 1: ten model numbers
row(exact(part("LLLDDDDLLDDL") for _ in range(60)), pf=KSSD, oem=GENERIC, ff="_2280")  # 2: sixty
