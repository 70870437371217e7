# Family 006: six ATA model numbers of the former parent, bare ("Generic") and with an OEM's
# suffix letter (the customer's initial); every row writes LSI. OEM a is shared with family 007.
begin(6, protocol="ATA")

A, B = OEM(3), OEM(4)
mk = marketing(25, ORVEX)
numbers = [brand(ORVEX, part("LLDDDDLLDDDL")) for _ in range(6)]

row(exact(numbers), pf=mk, oem=GENERIC, lsi=True)                                   # 1: bare
row(exact(n + customer(A.index)[0] for n in numbers), pf=mk, oem=A, lsi=True)      # 2: + OEM a's letter
row(exact(n + customer(B.index)[0] for n in numbers), pf=mk, oem=B, lsi=True)      # 3: + OEM b's letter
