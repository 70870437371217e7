# Family 101: ATA, its own marketing string; row 1 "Generic", row 2 OEM a, row 3 OEM b with
# three part numbers each with and without "ORVEX " in front.
begin(101, protocol="ATA")
mk = marketing(25, ORVEX)
row(exact(brand(ORVEX, part("LLDDDLLDDDLA")) for _ in range(10)), pf=mk, oem=GENERIC)   # 1
row(exact(brand(ORVEX, part("LLDDDLLDDDLA")) for _ in range(3)), pf=mk, oem=OEM(7))     # 2: OEM a
row(exact((brand(ORVEX, p), p) for p in [part("LLDDDLLDDDLA") for _ in range(3)]), pf=mk, oem=OEM(8))  # 3: with and without
