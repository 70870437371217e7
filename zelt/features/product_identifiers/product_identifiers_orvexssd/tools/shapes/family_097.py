# Family 097: NVMe drives of four marketing strings, 296 model numbers, exact tests only.
# Row 3 writes no OEM.
begin(97, protocol="NVME")

mk1, mk2, mk3, mk4 = marketing(22, KORVANTA), marketing(24, KORVANTA), marketing(25, ORVEX), marketing(28, KORVANTA)
A, B, C, D, E, F, G = OEM(2), OEM(4), OEM(7), OEM(9), OEM(11), OEM(15), OEM(20)

# Model number forms, taken in turn: a bare 13-character code, the former parent's and the
# maker's brand word with codes of 14 to 18 characters, and the maker's with a capacity.
_FORMS = [
    lambda: part("LLDDDLLDDDLAD"),
    lambda: brand(ORVEX, part("LLDDDLLDDDLADL")),
    lambda: brand(KORVANTA, part("LLDDDLLDDDLADLL")),
    lambda: brand(ORVEX, part("LLDDDLLDDDLADLLDA")),
    lambda: brand(KORVANTA, part("LLDDDLLDDDLADLLDAL")) + " " + tb(part("D.DD")),
]
_n = [0]


def models(n):
    out = []
    for _ in range(n):
        out.append(_FORMS[_n[0] % len(_FORMS)]())
        _n[0] += 1
    return out


row(exact(models(1)), pf=mk1, oem=GENERIC)                  # 1
row(exact(models(6)), pf=mk2, oem=A)                        # 2
row(exact(models(12)), pf=mk3)                              # 3: OEM kept
row(exact(models(13)), pf=mk3, oem=B, ff="U_2_15mm")        # 4
row(exact(models(5)), pf=mk3, oem=C, ff="U_2_15mm")         # 5
row(exact(models(161)), pf=mk3, oem=GENERIC)                # 6
row(exact(models(14)), pf=mk3, oem=A)                       # 7
row(exact(models(21)), pf=mk3, oem=D, ff="U_2_15mm")        # 8
row(exact(models(3)), pf=mk3, oem=E, ff="U_2_15mm")         # 9
row(exact(models(2)), pf=mk3, oem=F, ff="U_2_15mm")         # 10
row(exact(models(10)), pf=mk4, oem=B, ff="U_2_15mm")        # 11
row(exact(models(4)), pf=mk4, oem=C, ff="U_2_15mm")         # 12
row(exact(models(19)), pf=mk4, oem=GENERIC)                 # 13
row(exact(models(7)), pf=mk4, oem=A, ff="U_2_15mm")         # 14
row(exact(models(10)), pf=mk4, oem=D)                       # 15
row(exact(models(5)), pf=mk4, oem=G)                        # 16
row(exact(models(2)), pf=mk4, oem=E)                        # 17
row(exact(models(1)), pf=mk4, oem=F, ff="U_2_15mm")         # 18
