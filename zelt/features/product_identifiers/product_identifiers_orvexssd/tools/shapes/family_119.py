# Family 119: two ATA model numbers, its own marketing string, "Generic".
begin(119, protocol="ATA")
row(exact(brand(ORVEX, part("LLDDDLLDDDLA")) for _ in range(2)), pf=marketing(25, ORVEX), oem=GENERIC)
