# Family 072: two ATA model numbers, bare ("Generic") and with an OEM's suffix letter (the
# customer's initial selects the OEM).
begin(72, protocol="ATA")
A, B = OEM(6), OEM(7)
mk = marketing(25, ORVEX)
numbers = [brand(ORVEX, part("LLDDDLLDDDDL")) for _ in range(2)]
row(exact(numbers), pf=mk, oem=GENERIC)                                  # 1: bare
row(exact(n + customer(A.index)[0] for n in numbers), pf=mk, oem=A)     # 2: + OEM a's letter
row(exact(n + customer(B.index)[0] for n in numbers), pf=mk, oem=B)     # 3: + OEM b's letter
