# Family 069: one NVMe drive line, "NVME", 13 rows: row 1 ("Generic", one model string, no
# ConfigID), then four groups of three rows ("Generic", customers 1, 2 and 3), each group
# writing the table's three ConfigIDs in the same order; one model string per row in the first
# two groups, two in the last two. Customer 3's strings are customer 2's with a mark after a
# blank, so they begin with them.
# ConfigID: a code of four capitals and digits common to the three, "_", three or four digits.
# OEM customers of this family: 1 -> 11, 2 -> 13, 3 -> 14.
begin(69, protocol="NVME")

mk1 = marketing(23)
code_ = part("LDLD")
CONFIGS = [f"{code_}_{n}" for n in (480, 960, 1920)]
CAPACITIES = [gb(480), gb(960), gb(1920)]


def model(capacity):
    return part("LLDDLD") + " " + word(4) + " " + capacity  # 16 to 18 characters


row(exact(model(tb(8))), pf=mk1, oem=GENERIC)  # 1: no ConfigID
for oem in (GENERIC, OEM(11)):
    for cfg, capacity in zip(CONFIGS, CAPACITIES):
        row(exact(model(capacity)), pf=mk1, oem=oem, cfg=cfg)  # groups 1 and 2: one string per row
customer2 = [[model(capacity) for _ in range(2)] for capacity in CAPACITIES]
for cfg, models in zip(CONFIGS, customer2):
    row(exact(models), pf=mk1, oem=OEM(13), cfg=cfg)  # group 3: two strings per row
mark = part("LL")
for cfg, models in zip(CONFIGS, customer2):
    row(exact(m + " " + mark for m in models), pf=mk1, oem=OEM(14), cfg=cfg)  # group 4: group 3's strings marked
