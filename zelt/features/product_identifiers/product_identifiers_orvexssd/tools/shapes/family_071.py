# Family 071: one NVMe product, "NVME", 36 rows and 64 model numbers under four marketing
# names (row 1; rows 2-7; rows 8-9; rows 10-36). Rows 1-17 "Generic", 18-23 customer 1, 24-30
# customer 2, 31-36 customer 3. Rows 1, 24 and 31 write only the common five; the others a
# ConfigID (row 8 row 6's, row 9 row 5's), and rows 13, 15, 20, 23, 25-30, 35 and 36 also
# FormFactor "M_2".
# ConfigID: a letter of either case (stored as written), the OEM value's digit, "UB_", three or
# four digits.
# Eleven model numbers are another row's with a mark after a blank (the table's eleven pairs
# where one entry begins another, none inside a row); the others are all of one length.
# OEM customers of this family (the first three of 070): 1 -> 6, 2 -> 7, 3 -> 8.
begin(71, protocol="NVME")

mk1, mk2, mk3, mk4 = marketing(18), marketing(25, KORVANTA), marketing(21), marketing(26, ORVEX)
OEM_DIGIT = {None: "1", 6: "3", 7: "5", 8: "7"}
M_2_ROWS = {13, 15, 20, 23, 25, 26, 27, 28, 29, 30, 35, 36}
NO_CONFIG = {1, 24, 31}
COUNTS = {1: 3, 31: 12, 13: 1, 15: 1, 20: 1, 23: 1}
for r in list(range(10, 24)) + [32, 33, 34, 35, 36]:
    COUNTS.setdefault(r, 2)
# (row, slot) -> (row, slot) of the model number it extends
EXTENDS = {(8, 0): (2, 0), (13, 0): (10, 0), (18, 0): (1, 0), (20, 0): (11, 0), (24, 0): (1, 1),
           (25, 0): (12, 0), (31, 0): (3, 0), (31, 1): (4, 0), (32, 0): (14, 0), (35, 0): (16, 0),
           (36, 0): (17, 0)}
SHARED_CONFIG = {8: 6, 9: 5}

models, configs, seen = {}, {}, set()
for r in range(1, 37):
    oem = GENERIC if r <= 17 else OEM(6) if r <= 23 else OEM(7) if r <= 30 else OEM(8)
    pf = mk1 if r == 1 else mk2 if r <= 7 else mk3 if r <= 9 else mk4
    for s in range(COUNTS.get(r, 1)):
        base = EXTENDS.get((r, s))
        models[(r, s)] = (models[base] + " " + part("DL")) if base else part("LDDLLDD") + " " + word(5) + " " + tb(int(digits(1)) + 1)
    cfg = None
    if r in SHARED_CONFIG:
        cfg = configs[SHARED_CONFIG[r]]
    elif r not in NO_CONFIG:
        cfg = part("l" if r % 3 == 0 else "L") + OEM_DIGIT[oem.index] + "UB_" + digits(3 + r % 2, leading_zero=False)
        assert cfg not in seen
        seen.add(cfg)
    configs[r] = cfg
    row(exact(models[(r, s)] for s in range(COUNTS.get(r, 1))), pf=pf, oem=oem, cfg=cfg,
        ff="M_2" if r in M_2_ROWS else None)  # row r
