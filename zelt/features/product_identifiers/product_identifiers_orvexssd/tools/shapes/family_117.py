# Family 117: two model-number prefixes (the second tried when the first fails), its own
# marketing string, "Generic", "ATA".
begin(117, protocol="ATA")
row(prefix(brand(ORVEX, part("LLDDLL")), brand(KORVANTA, part("LLDDLL"))), pf=marketing(25, ORVEX), oem=GENERIC)
