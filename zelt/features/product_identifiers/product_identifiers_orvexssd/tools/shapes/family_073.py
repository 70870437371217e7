# Family 073: one SATA drive line, four rows, LSI in every row: row 1 tests the three drives'
# generic model numbers ("Generic", no ConfigID); rows 2 to 4 one OEM customer's variant of one
# drive each (its generic model number and the customer's suffix), each with a five-digit
# ConfigID of its own ("73" and three digits).
# OEM customer of this family: 1 -> 4.
begin(73, protocol="ATA")

mk1 = marketing(22, KORVANTA)
drives = [part("LLDDDDLLD") for _ in range(3)]
suffix = "-" + part("LLD")
configs = [f"73{n:03d}" for n in (102, 205, 318)]

row(exact(drives), pf=mk1, oem=GENERIC, lsi=True)  # 1: the three generic model numbers
for d, cfg in zip(drives, configs):
    row(exact(d + suffix), pf=mk1, oem=OEM(4), cfg=cfg, lsi=True)  # 2 to 4: the customer's variant of one drive
