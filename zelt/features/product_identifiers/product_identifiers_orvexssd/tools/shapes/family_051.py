# Family 051: one SATA drive line, 15 rows of one model number each: four "Generic" rows, one
# row of OEM customer 1, four of customer 2 and six of customer 3. Each row has a ConfigID of
# its own and a FormFactor ("M_2" in nine rows, "_2_5" in six).
# ConfigID: a capital, a digit, "U", "B" for "M_2" or "A" for "_2_5", "_", three digits.
# OEM customers of this family (the same three as 048 and 053): 1 -> 12, 2 -> 13, 3 -> 14.
begin(51, protocol="ATA")

C1, C2, C3 = OEM(12), OEM(13), OEM(14)
mk1 = marketing(26, KORVANTA)
LETTER = {"M_2": "B", "_2_5": "A"}
ROWS = [  # OEM, FormFactor
    (GENERIC, "M_2"), (GENERIC, "_2_5"), (GENERIC, "M_2"), (GENERIC, "_2_5"),
    (C1, "M_2"),
    (C2, "M_2"), (C2, "_2_5"), (C2, "M_2"), (C2, "M_2"),
    (C3, "_2_5"), (C3, "M_2"), (C3, "M_2"), (C3, "_2_5"), (C3, "M_2"), (C3, "_2_5"),
]

seen = set()
for oem, ff in ROWS:
    cfg = part("LD") + f"U{LETTER[ff]}_" + digits(3, leading_zero=False)
    assert cfg not in seen
    seen.add(cfg)
    row(exact(part("DLLLDDLLDDDL") + "51"), pf=mk1, oem=oem, cfg=cfg, ff=ff)  # one drive configuration
