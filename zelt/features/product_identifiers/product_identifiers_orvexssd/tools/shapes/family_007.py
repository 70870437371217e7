# Family 007: four ATA model numbers ("Generic"); row 2 is one of them with the suffix letter
# that selects the same customer in family 006 (OEM a of both families).
begin(7, protocol="ATA")

A = OEM(3)  # family 006's OEM a
mk = marketing(25, ORVEX)
numbers = [brand(ORVEX, part("LLDDDLLDDDDL")) for _ in range(4)]

row(exact(numbers), pf=mk, oem=GENERIC)                            # 1: bare
row(exact(numbers[1] + customer(A.index)[0]), pf=mk, oem=A)        # 2: row 1's second + OEM a's letter
