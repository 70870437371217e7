# Family 087: eight ATA model strings, one the family's code name followed by " BOOTLOADER";
# its own marketing string, "Generic".
begin(87, protocol="ATA")
row(exact([brand(ORVEX, part("LLDDDLLDDDLA")) for _ in range(7)], code() + " BOOTLOADER"), pf=marketing(25, ORVEX), oem=GENERIC)
