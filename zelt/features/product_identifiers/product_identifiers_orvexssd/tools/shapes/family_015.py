# Family 015: four ATA model numbers, its own marketing string, "Generic".
begin(15, protocol="ATA")
row(exact(brand(ORVEX, part("LLDDDLDDLLDA")) for _ in range(4)), pf=marketing(25, ORVEX), oem=GENERIC)
