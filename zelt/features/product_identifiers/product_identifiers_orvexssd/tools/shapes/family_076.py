# Family 076: two capacities of one ATA series, its own marketing string, "Generic".
begin(76, protocol="ATA")
series, tail = part("LLDDL"), part("LDLA")
row(exact(brand(ORVEX, series + cap + tail) for cap in ("0512", "1024")), pf=marketing(25, ORVEX), oem=GENERIC)
