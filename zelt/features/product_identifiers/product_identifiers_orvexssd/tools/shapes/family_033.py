# Family 033: four rows of one prefixed 13-character part number each, "Generic", "ATA",
# a ConfigID and a FormFactor per row.
# ConfigID: three characters common to the family, a form-factor letter ("_2_5" or "M_2"),
# "_" and the three capacity digits that the row's part number carries.
begin(33, protocol="ATA")

mk3 = marketing(25, ORVEX)
stem = part("LDL")
ff_letter = {"_2_5": "S", "M_2": "M"}


def row_of(capacity, ff):
    number = part("LL") + capacity + part("LLDDLLDD")  # 13 characters, the capacity after the series letters
    row(exact(brand(ORVEX, number)), pf=mk3, oem=GENERIC, cfg=stem + ff_letter[ff] + "_" + capacity, ff=ff)


row_of("240", "_2_5")  # 1
row_of("240", "M_2")   # 2
row_of("480", "M_2")   # 3
row_of("480", "_2_5")  # 4
