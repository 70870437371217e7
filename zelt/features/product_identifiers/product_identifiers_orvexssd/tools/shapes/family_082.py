# Family 082: NVMe drives of one marketing string; 36 model codes stand behind both brand
# words. Customer A's single model number is tried before the "Generic" row.
begin(82, protocol="NVME")

mk = marketing(23, KORVANTA)
A, B, C, D, E = OEM(4), OEM(10), OEM(12), OEM(15), OEM(18)
B_NAME = customer(10)


def model_code():
    return part("LLDDDDLLDDLA")


def both():
    c = model_code()
    return [brand(KORVANTA, c), brand(ORVEX, c)]


def korvanta(n=1):
    return [brand(KORVANTA, model_code()) for _ in range(n)]


# Customer B's own form: name, interface, series, security word, capacity in terabytes.
B_SERIES = (word(5), word(6))
B_OWN = [f"{B_NAME} NVME {s} SED {tb(t)}" for s in B_SERIES for t in ("1.92", "3.84", "7.68", "15.36")]

row(exact(korvanta()), pf=mk, oem=A, ff="U_2_15mm")                                       # 1: one model number
row(exact([both() for _ in range(30)], korvanta(9)), pf=mk, oem=GENERIC, ff="U_2_15mm")    # 2: 30 pairs, 9 more
row(exact([both() for _ in range(4)], korvanta(4), B_OWN), pf=mk, oem=B, ff="U_2_15mm")    # 3: 4 pairs, 4 more, 8 own
row(exact(korvanta(2)), pf=mk, oem=C, ff="U_2_15mm")                                      # 4
row(exact(part("LLDDDLLDDDLA"), part("LLDDDLLDDDLA")), pf=mk, oem=D, ff="U_2")              # 5: 12-character part numbers
row(exact([both() for _ in range(2)], korvanta()), pf=mk, oem=E, ff="E1_L_9_5mm")          # 6: 2 pairs, 1 more
