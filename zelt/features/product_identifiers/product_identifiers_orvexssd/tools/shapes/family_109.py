# Family 109: two capacities' M.2 part numbers, each row writing its ConfigID: the family's
# four-character code, "_" and the capacity ("256" in row 1, "128" in row 2).
begin(109, protocol="NVME")
mk = marketing(28, KORVANTA)
config = part("LLLL")
series, tail = part("LLDDL"), part("LDLA")
row(exact(brand(KORVANTA, series + "256" + tail)), pf=mk, oem=GENERIC, cfg=config + "_256", ff="M_2")  # 1: 256
row(exact(brand(KORVANTA, series + "128" + tail)), pf=mk, oem=GENERIC, cfg=config + "_128", ff="M_2")  # 2: 128
