# Family 070: one NVMe drive line, "NVME", 28 rows of one model number each: rows 1-5
# "Generic", 6-12 customer 1, 13-16 customer 2, 17-26 customer 3, 27-28 customer 4 ("SiP");
# every row writes a ConfigID of its own and a FormFactor ("M_2", "SiP" in rows 27 and 28).
# ConfigID: a capital, the OEM value's character (a digit; a capital for customer 4), "U", "B"
# ("C" in the "SiP" rows), "_", three or four digits.
# Eight model numbers are another row's with a mark after a blank (the table's eight pairs
# where one entry begins another); the others are all of one length, so there are no more.
# OEM customers of this family: 1 -> 6, 2 -> 7, 3 -> 8 (the three of 071), 4 -> 13.
begin(70, protocol="NVME")

mk1 = marketing(24, ORVEX)
OEM_CHAR = {None: "2", 6: "4", 7: "6", 8: "8", 13: "K"}
# row: (OEM, FormFactor, the row whose model number it extends or None)
ROWS = {}
for r in range(1, 29):
    oem = GENERIC if r <= 5 else OEM(6) if r <= 12 else OEM(7) if r <= 16 else OEM(8) if r <= 26 else OEM(13)
    ROWS[r] = [oem, "SiP" if r >= 27 else "M_2", None]
for r, base in ((6, 1), (7, 2), (13, 3), (14, 9), (17, 4), (18, 10), (27, 5), (28, 15)):
    ROWS[r][2] = base

models, seen = {}, set()
for r, (oem, ff, base) in ROWS.items():
    if base is None:
        models[r] = part("LLDDDLDD") + " " + word(4) + " " + gb(int(part("DDD")) + 100)  # 22 characters
    else:
        models[r] = models[base] + " " + part("LLD")
    cfg = part("L") + OEM_CHAR[oem.index] + "U" + ("C" if ff == "SiP" else "B") + "_" + digits(3 + r % 2, leading_zero=False)
    assert cfg not in seen
    seen.add(cfg)
    row(exact(models[r]), pf=mk1, oem=oem, cfg=cfg, ff=ff)  # one drive configuration
