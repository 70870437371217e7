# Family 055: four ATA model numbers whose marketing string is the former parent's name
# followed by " ATA"; "Generic".
begin(55, protocol="ATA")
row(exact(brand(ORVEX, part("LLDDDLLDDDLA")) for _ in range(4)), pf="Orvex ATA", oem=GENERIC)
