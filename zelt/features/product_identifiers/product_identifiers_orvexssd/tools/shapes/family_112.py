# Family 112: five NVMe rows, each writing all six columns. Row 1 holds the family's code name
# (and a short form of it) under both brand words; one literal of row 1 and one of row 3 are
# shared with family 086.
begin(112, protocol="NVME")

mk = marketing(28, KORVANTA)
A, B, C, D = OEM(16), OEM(17), OEM(18), OEM(19)
CODE = code()              # "VAMDRUNNAITDRA"
SHORT = CODE[:-3]          # "VAMDRUNNAIT", the short form without its last syllable


def mcode():
    return part("VLDDDDLLDDLDA")


def orvex(n):
    return [brand(ORVEX, mcode()) for _ in range(n)]


def korvanta(n):
    return [brand(KORVANTA, mcode()) for _ in range(n)]


code_names = [brand(ORVEX, CODE), brand(KORVANTA, CODE), brand(ORVEX, SHORT), brand(KORVANTA, SHORT),
              brand(ORVEX, CODE + " TEST HARNESS"), brand(KORVANTA, CODE + " TEST HARNESS")]

# row 1: 28 literals, 12 "ORVEX " and 16 "KORVANTA " (the six code-name forms among them)
row(exact(SHARED["f086_112_row1"], orvex(8), korvanta(13), code_names), pf=mk, oem=GENERIC, ff="U_2_15mm")
# row 2: two of each brand word and a bare code
row(exact(orvex(2), korvanta(2), mcode()), pf=mk, oem=A, ff="E3_S")
# row 3: two "ORVEX ", three "KORVANTA " (the shared one among them) and two bare codes
row(exact(orvex(2), korvanta(2), SHARED["f086_112_row3"], mcode(), mcode()), pf=mk, oem=B, ff="U_2")
# row 4
row(exact(orvex(2), korvanta(6)), pf=mk, oem=C, ff="E3_S")
# row 5
row(exact(orvex(2), korvanta(2)), pf=mk, oem=D, ff="E1_S_9_5mm")
