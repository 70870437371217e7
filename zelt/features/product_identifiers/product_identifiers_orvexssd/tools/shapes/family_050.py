# Family 050: two capacities of one ATA series, its own marketing string, "Generic".
begin(50, protocol="ATA")
series, tail = part("LLDDL"), part("LDLA")
row(exact(brand(ORVEX, series + cap + tail) for cap in ("0128", "0256")), pf=marketing(25, ORVEX), oem=GENERIC)
