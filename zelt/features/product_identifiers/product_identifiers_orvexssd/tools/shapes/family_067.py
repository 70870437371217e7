# Family 067: one SATA drive line, five "Generic" rows of two entries each (11 to 40
# characters with blanks, none beginning another), each with a five-digit ConfigID of its
# own ("67" and three digits) and LSI.
begin(67, protocol="ATA")

mk1 = marketing(20, ORVEX)
seen = set()
for k in range(1, 6):
    cfg = f"67{digits(3)}"
    assert cfg not in seen
    seen.add(cfg)
    models = [part("LLDDDL") + blanks(2) + part("DDLL") + f" R{k}{m}" for m in (1, 2)]  # 16 characters each
    row(exact(models), pf=mk1, oem=GENERIC, cfg=cfg, lsi=True)  # one drive, two designations
