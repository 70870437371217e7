# Family 074: one SATA drive line, 15 "Generic" rows of one model number each, each with a
# ConfigID of its own and a FormFactor, "M_2" and "_2_5" alternating (8 and 7).
# ConfigID: two characters common to the fifteen, "U", "M" for "M_2" or "S" for "_2_5", "_",
# two to four digits.
begin(74, protocol="ATA")

mk1 = marketing(23, ORVEX)
head = part("LD")
LETTER = {"M_2": "M", "_2_5": "S"}
seen = set()
for k in range(15):
    ff = "M_2" if k % 2 == 0 else "_2_5"
    cfg = f"{head}U{LETTER[ff]}_{digits(2 + k % 3, leading_zero=False)}"
    assert cfg not in seen
    seen.add(cfg)
    row(exact(part("LLLDDDLLDD") + f"-74{k:02d}"), pf=mk1, oem=GENERIC, cfg=cfg, ff=ff)  # one drive configuration
