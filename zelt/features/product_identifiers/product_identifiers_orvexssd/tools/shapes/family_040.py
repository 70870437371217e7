# Family 040: seven rows of one prefixed 13-character part number each, "Generic", "ATA",
# a ConfigID and a FormFactor per row.
# ConfigID: three characters common to the family, a form-factor letter ("_2_5" or "M_2"),
# "_" and the capacity that the row's part number carries, without leading zeros.
begin(40, protocol="ATA")

mk8 = marketing(25, ORVEX)
stem = part("LLD")
ff_letter = {"_2_5": "T", "M_2": "N"}


def row_of(capacity, ff):
    number = part("LL") + f"{capacity:03d}" + part("LDLLDLDL")  # the capacity in three digits
    row(exact(brand(ORVEX, number)), pf=mk8, oem=GENERIC, cfg=f"{stem}{ff_letter[ff]}_{capacity}", ff=ff)


row_of(32, "M_2")    # 1: two digits
row_of(64, "M_2")    # 2: two digits
row_of(128, "_2_5")  # 3: three digits
row_of(128, "M_2")   # 4: three digits
row_of(64, "_2_5")   # 5: two digits
row_of(256, "_2_5")  # 6: three digits
row_of(256, "M_2")   # 7: three digits
