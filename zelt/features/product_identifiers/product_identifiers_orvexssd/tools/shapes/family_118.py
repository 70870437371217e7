# Family 118: as family 109, with the family's own four-character code, which begins with a
# lower-case letter; ConfigIDs are stored as written.
begin(118, protocol="NVME")
mk = marketing(28, KORVANTA)
config = part("lLLL")
series, tail = part("LLDDL"), part("LDLA")
row(exact(brand(KORVANTA, series + "256" + tail)), pf=mk, oem=GENERIC, cfg=config + "_256", ff="M_2")  # 1: 256
row(exact(brand(KORVANTA, series + "128" + tail)), pf=mk, oem=GENERIC, cfg=config + "_128", ff="M_2")  # 2: 128
