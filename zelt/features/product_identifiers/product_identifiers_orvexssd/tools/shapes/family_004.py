# Family 004: one row of four "ORVEX " model numbers, "Generic", LSI, "ATA".
begin(4, protocol="ATA")
mk = marketing(25, ORVEX)
row(exact(brand(ORVEX, part("LLDDDDLLDDDLA")) for _ in range(4)), pf=mk, oem=GENERIC, lsi=True)
