# Family 049: one SATA drive line, nine "Generic" rows of one model number each, each with a
# ConfigID of its own and a FormFactor ("M_2" in rows 1, 2 and 7, "_2_5" in the others).
# ConfigID: a small letter and a digit common to the nine, "U", "B" for "M_2" or "A" for
# "_2_5", "_", three or four digits.
begin(49, protocol="ATA")

mk1 = marketing(22)
head = part("lD")
FORM_FACTORS = ["M_2", "M_2", "_2_5", "_2_5", "_2_5", "_2_5", "M_2", "_2_5", "_2_5"]
LETTER = {"M_2": "B", "_2_5": "A"}

seen = set()
for k, ff in enumerate(FORM_FACTORS, 1):
    cfg = f"{head}U{LETTER[ff]}_{digits(3 + k % 2, leading_zero=False)}"
    assert cfg not in seen
    seen.add(cfg)
    row(exact(part("LLLDDDDLDLL") + f" 49{k}"), pf=mk1, oem=GENERIC, cfg=cfg, ff=ff)  # one drive configuration
