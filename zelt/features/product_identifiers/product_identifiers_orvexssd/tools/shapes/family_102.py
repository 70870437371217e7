# Family 102: five NVMe M.2 drives of one marketing string, one model number each; the
# ConfigID is one four-character code, "_" and the capacity in gigabytes.
begin(102, protocol="NVME")

mk = marketing(24, KORVANTA)
CODE = part("LDLD")


def model():
    return brand(KORVANTA, part("LLDDDDLLDDDLA"))


row(exact(model()), pf=mk, oem=GENERIC, cfg=f"{CODE}_512", ff="M_2")   # 512 GB
row(exact(model()), pf=mk, oem=GENERIC, cfg=f"{CODE}_128", ff="M_2")   # 128 GB
row(exact(model()), pf=mk, oem=GENERIC, cfg=f"{CODE}_360", ff="M_2")   # 360 GB
row(exact(model()), pf=mk, oem=GENERIC, cfg=f"{CODE}_256", ff="M_2")   # 256 GB
row(exact(model()), pf=mk, oem=GENERIC, cfg=f"{CODE}_1024", ff="M_2")  # 1024 GB
