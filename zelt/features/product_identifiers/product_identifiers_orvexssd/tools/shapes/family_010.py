# Family 010: one controller name with a hexadecimal tag in braces and 15 "ORVEX " model
# numbers, "Korvanta SSD", "Generic", "ATA".
begin(10, protocol="ATA")
controller = word(6) + digits(3) + " {" + part("HHHHHHHH") + "}"
row(exact(controller, [brand(ORVEX, part("LLDDDDLDDLLDA")) for _ in range(15)]), pf=KSSD, oem=GENERIC)
