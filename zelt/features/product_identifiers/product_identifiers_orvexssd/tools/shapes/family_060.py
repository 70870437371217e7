# Family 060: one NVMe drive line, "NVME": the "Generic" row (10 model numbers) first, then one
# row per OEM customer (3, 6 and 3). Only the common five are written.
# Model numbers are all of one length, so none begins another.
# OEM customers of this family (among 059's six): 1 -> 7, 2 -> 9, 3 -> 10.
begin(60, protocol="NVME")

mk1 = marketing(24, ORVEX)


def models(n):
    return [part("LLLDDDDLDLD") for _ in range(n)]


row(exact(models(10)), pf=mk1, oem=GENERIC)  # 1: the Generic row
row(exact(models(3)), pf=mk1, oem=OEM(7))    # 2
row(exact(models(6)), pf=mk1, oem=OEM(9))    # 3
row(exact(models(3)), pf=mk1, oem=OEM(10))   # 4
