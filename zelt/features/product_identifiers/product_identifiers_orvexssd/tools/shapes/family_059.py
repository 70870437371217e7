# Family 059: one SATA drive line, seven rows (9, 3, 21, 19, 12, 1 and 3 model numbers); the
# "Generic" row is the third; the six others belong to six OEM customers, one row each. Only
# the common five are written.
# Model numbers are all of one length, so none begins another.
# OEM customers of this family (they include those of 058, 060 and 062): 1 -> 3, 2 -> 4,
# 3 -> 6, 4 -> 7, 5 -> 9, 6 -> 10.
begin(59, protocol="ATA")

mk1 = marketing(19)


def models(n):
    return [part("LDLLDDDLLDD") for _ in range(n)]


row(exact(models(9)), pf=mk1, oem=OEM(3))    # 1
row(exact(models(3)), pf=mk1, oem=OEM(4))    # 2
row(exact(models(21)), pf=mk1, oem=GENERIC)  # 3: the Generic row
row(exact(models(19)), pf=mk1, oem=OEM(6))   # 4
row(exact(models(12)), pf=mk1, oem=OEM(7))   # 5
row(exact(models(1)), pf=mk1, oem=OEM(9))    # 6: a single model number
row(exact(models(3)), pf=mk1, oem=OEM(10))   # 7
