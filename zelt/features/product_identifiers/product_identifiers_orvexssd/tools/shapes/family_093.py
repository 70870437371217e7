# Family 093: four ATA 2.5-inch drives, one model number each; the ConfigID is one
# four-character code, "_" and the capacity in gigabytes.
begin(93, protocol="ATA")

mk = marketing(25, ORVEX)
CODE = part("LDLA")


def model():
    return brand(ORVEX, part("LLDDDLLDDDLAD"))


row(exact(model()), pf=mk, oem=GENERIC, cfg=f"{CODE}_240", ff="_2_5")    # 240 GB
row(exact(model()), pf=mk, oem=GENERIC, cfg=f"{CODE}_480", ff="_2_5")    # 480 GB
row(exact(model()), pf=mk, oem=GENERIC, cfg=f"{CODE}_1000", ff="_2_5")   # 1000 GB
row(exact(model()), pf=mk, oem=GENERIC, cfg=f"{CODE}_180", ff="_2_5")    # 180 GB
