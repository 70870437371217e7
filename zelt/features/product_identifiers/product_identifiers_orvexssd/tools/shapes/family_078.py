# Family 078: one NVMe drive line, "NVME", ten rows: row 1 tests eleven model numbers
# ("Generic", neither ConfigID nor FormFactor); rows 2 to 10 one "SiP" drive each with a
# ConfigID of its own, in three groups ("Generic", customer 1, customer 2).
# ConfigID: the group's two characters, "U", one letter common to the nine ("P"), "_", three
# digits.
# OEM customers of this family: 1 -> 12, 2 -> 14.
begin(78, protocol="NVME")

mk1 = marketing(21)
row(exact(part("LLDDLDD") + " " + word(5) + " " + gb(int(digits(3)) + 100) for _ in range(11)), pf=mk1, oem=GENERIC)  # 1: eleven model numbers

heads = []
while len(heads) < 3:  # one pair of leading characters per group
    h = part("LD")
    if h not in heads:
        heads.append(h)
seen = set()
for oem, head in zip((GENERIC, OEM(12), OEM(14)), heads):
    for _ in range(3):
        cfg = f"{head}UP_{digits(3, leading_zero=False)}"
        assert cfg not in seen
        seen.add(cfg)
        row(exact(part("LLDDLDD") + " SIP " + gb(int(digits(3)) + 100)), pf=mk1, oem=oem, cfg=cfg, ff="SiP")  # 2 to 10: one SiP drive
