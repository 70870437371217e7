# Family 002: two ATA series of the former parent; each series' model numbers bare ("Generic")
# and with one OEM's suffix letter appended (the customer's initial selects that OEM).
begin(2, protocol="ATA")

A, B, C = OEM(3), OEM(4), OEM(5)
mk_a, mk_b = marketing(25, ORVEX), marketing(25, ORVEX)


def suffixed(numbers, oem):
    return [n + customer(oem.index)[0] for n in numbers]


one = [part("LLDDDLLDDDLA") for _ in range(7)]
five = [part("LLDDDLLDDDLA") for _ in range(6)]

row(exact(one), pf=mk_a, oem=GENERIC)                   # 1: series a, bare
row(exact(suffixed(one[:6], A)), pf=mk_a, oem=A)        # 2: six of row 1 + OEM a's letter
row(exact(suffixed(one[:3], B)), pf=mk_a, oem=B)        # 3: three of row 1 + OEM b's letter
row(exact(suffixed(one[3:6], C)), pf=mk_a, oem=C)       # 4: three of row 1 + OEM c's letter
row(exact(five), pf=mk_b, oem=GENERIC)                  # 5: series b, bare
row(exact(suffixed(five[:3], A)), pf=mk_b, oem=A)       # 6: three of row 5 + OEM a's letter
row(exact(suffixed(five[3:], B)), pf=mk_b, oem=B)       # 7: three of row 5 + OEM b's letter
row(exact(suffixed(five[:3], C)), pf=mk_b, oem=C)       # 8: three of row 5 + OEM c's letter
