# Family 016: one NVMe product line: a generic row, a row of hyphenated OEM part numbers and a
# customer row of 13- to 15-character part numbers.
begin(16, protocol="NVME")

mk = marketing(25, ORVEX)
# OEM customers 6 and 7 of the table that families 009, 012, 016 and 018 share.
C6, C7 = OEM(14), OEM(0)


def orvex(parts):
    return [brand(ORVEX, p) for p in parts]


# row 1: eight 13-character part numbers, six 14-character ones (the same form and a letter)
P13 = [part("LLLLLDLLDDDLD") for _ in range(8)]
P14 = [part("LLLLLDLLDDDLDL") for _ in range(6)]
row(exact(orvex(P13), orvex(P14)), pf=mk, oem=GENERIC)
# row 2: four bare OEM part numbers, five letters and digits, a hyphen, six letters and digits
row(exact(part("LLDLD-LLDDLD") for _ in range(4)), pf=mk, oem=C6)
# row 3: 5 of 13 characters, 16 of 14, 12 of 15 (the 14-character form and a digit)
Q13 = [part("LLLLLDLLDDDLD") for _ in range(5)]
Q14 = [part("LLLLLDLLDDDLDL") for _ in range(16)]
Q15 = [p + digits(1) for p in Q14[:12]]
row(exact(orvex(Q13), orvex(Q14), orvex(Q15)), pf=mk, oem=C7)

_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 51 and len(set(_lits)) == 51
