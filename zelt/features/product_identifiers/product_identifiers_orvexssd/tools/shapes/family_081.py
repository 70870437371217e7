# Family 081: NVMe M.2 drives under the maker's generic name (rows 1-6) and a series name
# (rows 7-30). ConfigID: a four-character code, "_" and the capacity the model number names.
# Row 2 is the one multi-component device; rows 1, 2, 3 and 7 write no ConfigID, no FormFactor.
begin(81, protocol="NVME")

mk1 = marketing(22, KORVANTA)  # no. 1, the generic drive name
mk2 = marketing(24, ORVEX)     # no. 2, the series name
A, B, C, D = OEM(3), OEM(6), OEM(8), OEM(13)
CODE = [None] + [part("LLDA") for _ in range(8)]  # code 1 to code 8
assert len(set(CODE[1:])) == 8
SERIES = word(6)  # the series word that begins the customer-A literals of rows 24-27


def cfg(k, capacity):
    return f"{CODE[k]}_{capacity}"


def orvex():
    return brand(ORVEX, part("LLDDDLLDDA"))


def described(capacity, series=False):
    # Model code, interface word, the former parent's brand word, capacity with its unit.
    text = f"{part('LDDLLDLD')} NVME {ORVEX} {gb(capacity)}"
    return f"{SERIES} {text}" if series else text


ROW_26 = described(256)

row(exact(orvex(), part("LLDDLA"), part("LLDDDLLA")), pf=mk1, oem=GENERIC)   # 1: brand form, six and eight characters
row(exact(orvex()), pf=mk1, oem=GENERIC, mcd=True)                            # 2: the multi-component device
row(exact(described(128)), pf=mk1, oem=A)                                     # 3: described, no ConfigID
row(exact(described(512)), pf=mk1, oem=A, cfg=cfg(1, 512), ff="M_2")          # 4
row(exact(described(2048)), pf=mk1, oem=A, cfg=cfg(1, 2048), ff="M_2")        # 5
row(exact(described(1024)), pf=mk1, oem=A, cfg=cfg(1, 1024), ff="M_2")        # 6
row(exact(part("LLDDDLLDDL")), pf=mk2, oem=GENERIC)                           # 7: no blank
row(exact(orvex()), pf=mk2, oem=GENERIC, cfg=cfg(2, 256), ff="M_2")           # 8
row(exact(orvex()), pf=mk2, oem=GENERIC, cfg=cfg(2, 1024), ff="M_2")          # 9
row(exact(orvex()), pf=mk2, oem=GENERIC, cfg=cfg(2, 512), ff="M_2")           # 10
row(exact(orvex()), pf=mk2, oem=GENERIC, cfg=cfg(2, 2048), ff="M_2")          # 11
row(exact(orvex()), pf=mk2, oem=B, cfg=cfg(3, 1024), ff="M_2")                # 12
row(exact(orvex()), pf=mk2, oem=B, cfg=cfg(3, 512), ff="M_2")                 # 13
row(exact(orvex()), pf=mk2, oem=B, cfg=cfg(4, 256), ff="M_2")                 # 14
row(exact(orvex()), pf=mk2, oem=B, cfg=cfg(3, 2048), ff="M_2")                # 15
row(exact(orvex()), pf=mk2, oem=C, cfg=cfg(5, 512), ff="M_2")                 # 16
row(exact(orvex()), pf=mk2, oem=C, cfg=cfg(6, 1024), ff="M_2")                # 17
row(exact(orvex()), pf=mk2, oem=C, cfg=cfg(5, 256), ff="M_2")                 # 18
row(exact(orvex()), pf=mk2, oem=C, cfg=cfg(5, 1024), ff="M_2")                # 19
row(exact(orvex()), pf=mk2, oem=C, cfg=cfg(6, 256), ff="M_2")                 # 20
row(exact(orvex()), pf=mk2, oem=C, cfg=cfg(5, 2048), ff="M_2")                # 21
row(exact(orvex()), pf=mk2, oem=C, cfg=cfg(6, 2048), ff="M_2")                # 22
row(exact(orvex()), pf=mk2, oem=C, cfg=cfg(6, 512), ff="M_2")                 # 23
row(exact(described(2048, series=True)), pf=mk2, oem=A, cfg=cfg(1, 2048), ff="M_2")   # 24: ConfigID of row 5
row(exact(described(512, series=True)), pf=mk2, oem=A, cfg=cfg(1, 512), ff="M_2")     # 25: ConfigID of row 4
row(exact(f"{SERIES} {ROW_26}", ROW_26), pf=mk2, oem=A, cfg=cfg(7, 256), ff="M_2")    # 26: with and without the series word
row(exact(described(1024, series=True)), pf=mk2, oem=A, cfg=cfg(1, 1024), ff="M_2")   # 27: ConfigID of row 6
row(exact(orvex()), pf=mk2, oem=D, cfg=cfg(8, 512), ff="M_2")                 # 28
row(exact(orvex()), pf=mk2, oem=D, cfg=cfg(8, 1024), ff="M_2")                # 29
row(exact(orvex()), pf=mk2, oem=D, cfg=cfg(8, 2048), ff="M_2")                # 30
