# Family 044: two capacities of one ATA series, its own marketing string, "Generic".
begin(44, protocol="ATA")
series, tail = part("LLDDL"), part("LDLA")
row(exact(brand(ORVEX, series + cap + tail) for cap in ("0240", "0480")), pf=marketing(25, ORVEX), oem=GENERIC)
