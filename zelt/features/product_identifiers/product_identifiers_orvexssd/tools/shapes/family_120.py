# Family 120: ten NVMe rows of one "ORVEX " literal each. Each row has its own ConfigID: a
# four-character code in two forms that differ only in the case of the first letter (lower case
# in rows 3 to 7, which also write "M_2"), "_" and a capacity number; stored as written.
begin(120, protocol="NVME")

mk = marketing(25, ORVEX)
UPPER = part("LLDL")
LOWER = UPPER[0].lower() + UPPER[1:]
head, tail = part("KLD"), part("LLDLL")
SERIES_UPPER, SERIES_LOWER = "M", "P"   # the one letter in which the two series of codes differ
capacities = (1024, 128, 2048, 512, 128, 256, 1024, 256, 2048, 512)

for r, cap in enumerate(capacities, 1):
    lower = 3 <= r <= 7
    series = SERIES_LOWER if lower else SERIES_UPPER
    literal = brand(ORVEX, f"{head}{series}{cap:04d}{tail}")   # a 13-character code
    row(exact(literal), pf=mk, oem=GENERIC, cfg=f"{LOWER if lower else UPPER}_{cap}", ff="M_2" if lower else None)
