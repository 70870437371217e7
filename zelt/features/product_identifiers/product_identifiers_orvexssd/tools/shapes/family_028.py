# Family 028: five ATA model numbers under the former parent's name ("Generic") and two bare
# ones for an OEM.
begin(28, protocol="ATA")
mk = marketing(25, ORVEX)
row(exact(brand(ORVEX, part("LLDDDLLDDDDL")) for _ in range(5)), pf=mk, oem=GENERIC)   # 1: "ORVEX " numbers
row(exact(part("LLDDDLLDDDDL") for _ in range(2)), pf=mk, oem=OEM(6))                  # 2: no firm prefix
