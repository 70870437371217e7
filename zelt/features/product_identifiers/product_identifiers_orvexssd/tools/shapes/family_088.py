# Family 088: NVMe drives of one marketing string, no FormFactor. Row 5 ends the table with a
# prefix of 15 characters; two of its model numbers fill the whole 40-character field.
begin(88, protocol="NVME")

mk = marketing(25, ORVEX)
A, B, C, D = OEM(7), OEM(11), OEM(14), OEM(21)


def orvex(n):
    return [brand(ORVEX, part("LLDDDLLDDDLAD")) for _ in range(n)]


def whole_field():
    # A 20-character brand-word model string, eleven blanks and a nine-digit number.
    return brand(ORVEX, part("LLDDDLLDDDLADL")) + blanks(11) + digits(9)


PREFIX = part("DLLDDDLLLDDDLAD")

row(exact(orvex(33)), pf=mk, oem=GENERIC)                                              # 1
row(exact(orvex(7), [part("LLDDDLLDDAL") for _ in range(3)]), pf=mk, oem=A)            # 2: 3 part numbers of 11
row(exact(orvex(6)), pf=mk, oem=B)                                                     # 3
row(exact(orvex(10)), pf=mk, oem=C)                                                    # 4
row(exact(orvex(1), whole_field(), whole_field()), prefix(PREFIX), pf=mk, oem=D)       # 5: then the prefix, last
