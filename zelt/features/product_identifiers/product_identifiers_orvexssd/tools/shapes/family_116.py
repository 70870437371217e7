# Family 116: eight ATA rows on two 13-character model codes that differ only in their capacity
# digits; odd rows use the one with ConfigID X, even rows the other with Y. LSI in every row.
begin(116, protocol="ATA")

mk = marketing(25, ORVEX)
A, B, C = OEM(10), OEM(11), OEM(12)
X, Y = digits(5), digits(5)
head, tail = part("NLDL"), part("LLDLL")
caps = ("0960", "1920")                            # odd rows, even rows
codes = [head + cap + tail for cap in caps]        # 13 characters
capacities = ("960GB", "1920GB")
LETTER_3, LETTER_5 = "T", "K"
WORDS_3 = ("SED", word(3))                         # rows 3 and 4
INTERFACE, WORD_7 = "SATA", "SED"                  # rows 7 and 8
cfg = (X, Y)

for i in range(2):   # rows 1 and 2: the bare code
    row(exact(brand(ORVEX, codes[i])), pf=mk, oem=GENERIC, cfg=cfg[i], lsi=True)
for i in range(2):   # rows 3 and 4: one more letter, a blank and a three-letter word
    row(exact(brand(ORVEX, f"{codes[i]}{LETTER_3} {w}") for w in WORDS_3), pf=mk, oem=A, cfg=cfg[i], lsi=True)
for i in range(2):   # rows 5 and 6: another added letter
    row(exact(brand(ORVEX, codes[i] + LETTER_5)), pf=mk, oem=B, cfg=cfg[i], lsi=True)
for i in range(2):   # rows 7 and 8: interface word and capacity, alone and with a three-letter word
    long = brand(ORVEX, f"{codes[i]} {INTERFACE} {capacities[i]}")
    row(exact(long, f"{long} {WORD_7}"), pf=mk, oem=C, cfg=cfg[i], lsi=True)
