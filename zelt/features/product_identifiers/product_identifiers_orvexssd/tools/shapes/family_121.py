# Family 121: twelve NVMe rows, marketing string no. 1 in rows 1 to 4 and no. 2 in rows 5 to
# 12. Row 5 writes no OEM; row 8 writes "U_2_15mm" and holds the literal shared with family 029.
begin(121, protocol="NVME")

mk1, mk2 = marketing(25, ORVEX), marketing(25, ORVEX)
A, B, C, D, E, F = (OEM(k) for k in (3, 4, 9, 5, 6, 7))
CUSTOMER_C = customer(9)
CODE = code()  # "VAMDRUN"


_drawn = [0]


def mcode():
    """A model code of 13 characters; two of every three get a one-letter variant suffix."""
    _drawn[0] += 1
    c = part("JLDDLLDDDLLDL")
    return c + part("L") if _drawn[0] % 3 else c


def branded(n):
    return [brand(ORVEX, mcode()) for _ in range(n)]


def bare(n):
    return [mcode() for _ in range(n)]


def descriptions(series, extra=None):
    """Customer C's own product descriptions: its brand word, then six (or seven) words among
    them a series and a capacity in TB with a decimal point."""
    words = [] if extra is None else [extra]
    return [" ".join([CUSTOMER_C, series, "SERIES", tb(cap), "NVME", *words, "PCIE", "SSD"])
            for cap in ("0.96", "1.92", "3.84", "7.68", "15.36", "30.72")]


# row 1: six branded codes and one bare
row(exact(branded(6), bare(1)), pf=mk1, oem=GENERIC)
# rows 2 to 4
row(exact(bare(3)), pf=mk1, oem=A)
row(exact(branded(3)), pf=mk1, oem=B)
row(exact(descriptions("VX4")), pf=mk1, oem=C)
# row 5: the code name after a brand word, alone or with stage words or a capacity; no OEM
row(exact(brand(ORVEX, CODE), brand(KORVANTA, CODE),
          (brand(ORVEX, f"{CODE} {w}") for w in ("BOOTLOADER", "ROM", "FPGA", "VEP", "ZOVI")),
          brand(ORVEX, f"{CODE} BOOTLOADER ROM"), brand(ORVEX, f"{CODE} ZOVI BOOTLOADER"),
          brand(ORVEX, f"{CODE} FPGA BOOTLOADER ROM"), brand(ORVEX, f"ZOVI {CODE}"),
          (brand(ORVEX, f"{CODE} {n}") for n in (1920, 3840, 7680, 15360))),
    pf=mk2)
# rows 6 and 7
row(exact(bare(3)), pf=mk2, oem=A)
row(exact(branded(3)), pf=mk2, oem=B)
# row 8: forty branded codes (the shared one among them) and three code-name forms
row(exact(branded(20), SHARED["f029_121"], branded(19),
          brand(KORVANTA, f"{CODE} BOOTLOADER"), brand(KORVANTA, f"{CODE} ROM"), brand(ORVEX, f"FPGA {CODE}")),
    pf=mk2, oem=GENERIC, ff="U_2_15mm")
# row 9: eight branded codes and twelve of customer C's descriptions
row(exact(branded(8), descriptions("VX5"), descriptions("VX5", "U.2")), pf=mk2, oem=C)
# row 10
row(exact(branded(2)), pf=mk2, oem=D)
# row 11: four branded codes and four "seven digits, '_', code ending in a capacity"
row(exact(branded(4), (f"{digits(7)}_{part('JLDL')}{cap}" for cap in ("1.92T", "3.84T", "7.68T", "15.36T"))),
    pf=mk2, oem=E)
# row 12: one bare code
row(exact(bare(1)), pf=mk2, oem=F)
