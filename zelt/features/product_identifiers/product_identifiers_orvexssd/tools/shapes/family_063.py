# Family 063: one SATA product, 41 rows. Row 1 gathers 23 model numbers under the first
# marketing name and writes neither ConfigID nor FormFactor; rows 2 to 41 are one drive
# configuration each under the second marketing name, with a FormFactor ("_2_5" or "M_2", 20
# each) and, except row 32, a ConfigID.
# Row 1's second model number is its first with a revision suffix (the one pair inside the
# row where one entry begins another); every configuration's model number begins with one of
# row 1's (so they are pairs across rows).
# ConfigID: "B" or "C", the OEM value's digit, "U", "A" for "_2_5" or "B" for "M_2", "_",
# three or four digits.
# OEM customers of this family: 1 -> 4, 2 -> 8, 3 -> 11.
begin(63, protocol="ATA")

C1, C2, C3 = OEM(4), OEM(8), OEM(11)
mk1, mk2 = marketing(22, ORVEX), marketing(25)
OEM_DIGIT = {None: "1", 4: "3", 8: "5", 11: "7"}
LETTER = {"_2_5": "A", "M_2": "B"}

first = part("LLDDDLLDL")
row1 = [first, first + " R2"] + [part("LLDDDLLDL") for _ in range(21)]
row(exact(row1), pf=mk1, oem=GENERIC)  # 1: 23 model numbers, no ConfigID, no FormFactor

seen = set()


def config(oem, ff):
    cfg = ("B" if len(seen) % 3 else "C") + OEM_DIGIT[oem.index] + "U" + LETTER[ff] + "_" + digits(3 + len(seen) % 2, leading_zero=False)
    assert cfg not in seen
    seen.add(cfg)
    return cfg


k = 0


def configuration(oem, ff, with_config=True):
    """One drive configuration: a model number that begins with one of row 1's (its suffix
    names capacity and form factor), its OEM, FormFactor and ConfigID."""
    global k
    model = row1[2 + k % 21] + " " + part("DDD") + ("M" if ff == "M_2" else "S")
    k += 1
    row(exact(model), pf=mk2, oem=oem, cfg=config(oem, ff) if with_config else None, ff=ff)


for ff in ["_2_5", "M_2", "_2_5", "M_2", "_2_5", "M_2"]:                      # 2 to 7: Generic
    configuration(GENERIC, ff)
for ff in ["_2_5", "M_2"] * 8:                                                # 8 to 23: customer 1
    configuration(C1, ff)
for ff in ["M_2", "_2_5"] * 4:                                                # 24 to 31: customer 2
    configuration(C2, ff)
configuration(C3, "M_2", with_config=False)                                   # 32: no ConfigID
for ff in ["_2_5", "M_2", "_2_5", "M_2", "_2_5", "M_2", "_2_5", "M_2", "_2_5"]:  # 33 to 41: customer 3
    configuration(C3, ff)
