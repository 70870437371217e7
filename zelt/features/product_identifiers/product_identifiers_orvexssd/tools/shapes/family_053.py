# Family 053: one SATA product under three marketing names, in three runs each opened by its
# "Generic" row: rows 1 to 4 (Generic, customers 1, 2, 3), rows 5 and 6 (Generic, customer 1),
# rows 7 to 9 (Generic, customers 1, 2); 9, 2, 2, 4, 6, 2, 3, 2 and 3 model numbers. Only the
# common five are written.
# OEM customers of this family (the same three as 048 and 051): 1 -> 12, 2 -> 13, 3 -> 14.
begin(53, protocol="ATA")

C1, C2, C3 = OEM(12), OEM(13), OEM(14)
mk1, mk2, mk3 = marketing(21, ORVEX), marketing(23), marketing(27, KORVANTA)


def models(n):
    return [part("LLDDLLDDDD") + " " + part("LDD") for _ in range(n)]


row(exact(models(9)), pf=mk1, oem=GENERIC)  # 1: first run's Generic row
row(exact(models(2)), pf=mk1, oem=C1)       # 2
row(exact(models(2)), pf=mk1, oem=C2)       # 3
row(exact(models(4)), pf=mk1, oem=C3)       # 4: customer 3 only in this run
row(exact(models(6)), pf=mk2, oem=GENERIC)  # 5: second run's Generic row
row(exact(models(2)), pf=mk2, oem=C1)       # 6
row(exact(models(3)), pf=mk3, oem=GENERIC)  # 7: third run's Generic row
row(exact(models(2)), pf=mk3, oem=C1)       # 8
row(exact(models(3)), pf=mk3, oem=C2)       # 9
