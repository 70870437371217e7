# Family 086: NVMe EDSFF and U.2 drives of one marketing string; 68 model codes stand behind
# both brand words. Row 1 holds the two model numbers that family 112 tests again.
begin(86, protocol="NVME")

mk = marketing(24, KORVANTA)
A, B, C, D = OEM(5), OEM(9), OEM(16), OEM(19)


def model_code():
    return part("LLDDDDLLDDALD")


def both(n):
    out = []
    for _ in range(n):
        c = model_code()
        out += [brand(KORVANTA, c), brand(ORVEX, c)]
    return out


def korvanta(n):
    return [brand(KORVANTA, model_code()) for _ in range(n)]


def orvex(n):
    return [brand(ORVEX, model_code()) for _ in range(n)]


row(exact(both(50), SHARED["f086_112_row1"], orvex(4), SHARED["f086_112_row3"], korvanta(4)),
    pf=mk, oem=GENERIC, ff="E1_S_9_5mm")                                                     # 1: 50 pairs, 10 more
row(exact(part("LLDDDLLDDDLA") for _ in range(3)), exact(part("LLDDDLLDDDLAD") for _ in range(3)),
    exact(korvanta(12), orvex(4)), pf=mk, oem=A, ff="E3_S")                                  # 2: 6 part numbers, 16 more
row(exact(part("LLDDDLLDDDLA") for _ in range(2)), pf=mk, oem=B, ff="U_2")                   # 3: 12-character part numbers
row(exact(both(14)), pf=mk, oem=C, ff="E3_S")                                                # 4: 14 pairs
row(exact(both(4)), pf=mk, oem=D, ff="E1_S_9_5mm")                                           # 5: 4 pairs
