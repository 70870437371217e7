# Family 054: one SATA product, 27 drives in their generic form and four OEM customers'
# variants; 130 rows of one model number each in five groups by OEM (27, 27, 24, 26, 26),
# each writing the drive's five-digit ConfigID and LSI.
# A customer's variant is the generic model number and the customer's suffix, so most model
# numbers begin another one (each still selects only its own row).
# ConfigID: "54" and the drive's number, the same in all rows of a drive, except drive 5's
# group-2 row, which has a value of its own ("54900").
# Drives without a row: group 3 lacks drives 11, 17 and 22, group 4 drive 11, group 5 drive 25.
# So 22 values stand on five rows, 4 on four (drives 5, 17, 22 and 25), 1 on three (drive 11)
# and 1 on one.
# OEM customers of this family: 1 -> 9, 2 -> 10, 3 -> 11, 4 -> 12.
begin(54, protocol="ATA")

DRIVES = range(1, 28)
mk1 = marketing(25, ORVEX)
GENERIC_MODEL = {d: part("LLDDDLLLD") + f"{d:02d}" for d in DRIVES}

# group: (OEM, the customer's suffix, the drives without a row)
GROUPS = [
    (GENERIC, "", ()),
    (OEM(9), "-" + part("LL"), ()),
    (OEM(10), "-" + part("LL"), (11, 17, 22)),
    (OEM(11), "-" + part("LL"), (11,)),
    (OEM(12), "-" + part("LL"), (25,)),
]
EXCEPTION_DRIVE, EXCEPTION_GROUP, EXCEPTION_CONFIG = 5, 2, "54900"

for group, (oem, suffix, missing) in enumerate(GROUPS, 1):
    for d in DRIVES:
        if d in missing:
            continue
        cfg = EXCEPTION_CONFIG if (d, group) == (EXCEPTION_DRIVE, EXCEPTION_GROUP) else f"54{d:03d}"
        row(exact(GENERIC_MODEL[d] + suffix), pf=mk1, oem=oem, cfg=cfg, lsi=True)  # drive d in group `group`
