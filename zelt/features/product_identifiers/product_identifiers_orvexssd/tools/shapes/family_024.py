# Family 024: 51 ATA rows of one model number each in five blocks: generic (ConfigIDs 1-11) and
# four customers' forms (ConfigIDs 1-7, 9, 10, 11; 8 only in the generic block). LSI everywhere.
begin(24, protocol="ATA")

mk = marketing(20, ORVEX)
C1, C2, C3, C4 = OEM(9), OEM(10), OEM(11), OEM(12)

# Configuration identifier k with its part number and capacity (GB).
CAPACITY = {1: 120, 2: 240, 3: 480, 4: 960, 5: 1920, 6: 3840, 7: 7680, 8: 800, 9: 400, 10: 1600, 11: 3200}
CFG = {k: digits(5) for k in range(1, 12)}
assert len(set(CFG.values())) == 11
PART = {k: part("LLLL") + f"{CAPACITY[k]:04d}" + part("LDLLD") for k in CAPACITY}
OEM_KS = [1, 2, 3, 4, 5, 6, 7, 9, 10, 11]

SUFFIX1, SUFFIX2 = "J", "W"            # blocks 1 and 2: one letter each
SUFFIX4 = letters(2)                   # block 4: two letters
INTERFACE = "SATA"                     # block 3: interface and capacity
TAG = part("AAAAAA")                   # rows 44-48: a six-character tag and a capacity text
CAP_TAIL = word(3)
# Block 3's second row carries a part number of its own.
PART_ROW33 = part("LLLL") + f"{CAPACITY[2]:04d}" + part("LDLLD")

for k in range(1, 12):  # rows 1-11: generic, the part number alone
    row(exact(brand(ORVEX, PART[k])), pf=mk, oem=GENERIC, cfg=CFG[k], lsi=True)
for k in OEM_KS:  # rows 12-21: customer 1's letter
    row(exact(brand(ORVEX, PART[k] + SUFFIX1)), pf=mk, oem=C1, cfg=CFG[k], lsi=True)
for k in OEM_KS:  # rows 22-31: customer 2's letter
    row(exact(brand(ORVEX, PART[k] + SUFFIX2)), pf=mk, oem=C2, cfg=CFG[k], lsi=True)
for k in OEM_KS:  # rows 32-41: interface, capacity
    p = PART_ROW33 if k == 2 else PART[k]
    row(exact(brand(ORVEX, f"{p} {INTERFACE} {CAPACITY[k]}G")), pf=mk, oem=C3, cfg=CFG[k], lsi=True)
for i, k in enumerate(OEM_KS):  # rows 42-51: two letters; rows 44-48 with the tag and capacity text
    text = PART[k] + SUFFIX4
    if 2 <= i <= 6:
        text += f" {TAG} {CAPACITY[k]:04d}{CAP_TAIL}"
    row(exact(brand(ORVEX, text)), pf=mk, oem=C4, cfg=CFG[k], lsi=True)

_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 51 and len(set(_lits)) == 51
assert [len(x) for x in _lits[:31]] == [19] * 11 + [20] * 20
assert {len(x) for x in _lits[31:41]} == {29, 30}
assert [len(x) for x in _lits[41:]] == [21, 21, 36, 36, 36, 36, 36, 21, 21, 21]
assert PART_ROW33 not in PART.values()
