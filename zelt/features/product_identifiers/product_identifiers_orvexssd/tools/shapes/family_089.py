# Family 089: NVMe drives of one marketing string, a FormFactor in every row. Row 1 holds the
# model number that family 029 tests earlier; 8 of its codes stand behind both brand words.
begin(89, protocol="NVME")

mk = marketing(24, ORVEX)
A, B, C, D = OEM(6), OEM(12), OEM(17), OEM(13)
D_NAME = customer(13)


def model_code():
    return part("LLDDDLLDDALDA")


def orvex(n):
    return [brand(ORVEX, model_code()) for _ in range(n)]


def both(n):
    out = []
    for _ in range(n):
        c = model_code()
        out += [brand(ORVEX, c), brand(KORVANTA, c)]
    return out


# Customer D's own form: name, interface, (in four) a security word, series, terabytes.
D_SERIES = word(5)
D_OWN = [f"{D_NAME} NVME SED {D_SERIES} {tb(t)}" for t in ("3.84", "7.68", "15.36", "30.72")] + \
        [f"{D_NAME} NVME {D_SERIES} {tb(t)}" for t in ("3.84", "7.68")]

row(exact(SHARED["f029_089"], orvex(32), both(8)), pf=mk, oem=GENERIC, ff="E1_L_9_5mm")   # 1: 33 + 8 pairs
row(exact(orvex(1)), pf=mk, oem=A, ff="U_2_15mm")                                         # 2
row(exact(orvex(1)), pf=mk, oem=B, ff="U_2_15mm")                                         # 3
row(exact(orvex(7)), pf=mk, oem=C, ff="EDSFF_1U_Long")                                    # 4
row(exact(D_OWN), pf=mk, oem=D, ff="U_2_15mm")                                            # 5: customer's own form
