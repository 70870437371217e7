# Family 052: one NVMe drive line, five "Generic" rows of one model number each, "NVME",
# FormFactor "M_2" and a ConfigID of its own: a capital, a digit, "UB_", three or four digits.
# (The line's OEM customer has no rows: its drives report the generic model numbers.)
begin(52, protocol="NVME")

mk1 = marketing(20)
seen = set()
for k in range(1, 6):
    cfg = part("LD") + "UB_" + digits(3 + k % 2, leading_zero=False)
    assert cfg not in seen
    seen.add(cfg)
    row(exact(part("LLDDDDLLDD") + f"-52{k}"), pf=mk1, oem=GENERIC, cfg=cfg, ff="M_2")  # one drive configuration
