# Family 048: one SATA drive line in four variants of two rows each ("Generic", then three OEM
# customers), one model number per row; every row writes LSI and one of the table's two
# five-digit ConfigIDs (the first row of a variant one, the second row the other).
# OEM customers of this family (the same three as 051 and 053): 1 -> 12, 2 -> 13, 3 -> 14.
begin(48, protocol="ATA")

VARIANTS = [GENERIC, OEM(12), OEM(13), OEM(14)]
mk1 = marketing(24, ORVEX)
cfg_first, cfg_second = "48" + digits(3), "48" + digits(3)
assert cfg_first != cfg_second

for variant in VARIANTS:
    row(exact(part("LLDDDLLDDDL") + "-48"), pf=mk1, oem=variant, cfg=cfg_first, lsi=True)   # first row of the variant
    row(exact(part("LLDDDLLDDDL") + "-48"), pf=mk1, oem=variant, cfg=cfg_second, lsi=True)  # second row of the variant
