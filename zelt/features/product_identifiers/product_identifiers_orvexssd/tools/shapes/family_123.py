# Family 123: 98 ATA rows, 131 alternatives, LSI everywhere. Row 1: nine one-word names with
# one "-" ("Generic", no ConfigID). Rows 2 to 26: the 25 generic configurations, each with its
# own five-digit ConfigID. Then three firms' rows, each carrying the ConfigID of the generic row
# of the same configuration: the first firm (rows 27 to 51) a two-word text and the same with a
# shared three-character word, the second (rows 52 to 74) a two-word text, the third (rows 75
# to 98) the generic text and two or three words.
begin(123, protocol="ATA")

mk = marketing(25, ORVEX)
FIRST, SECOND, THIRD = OEM(19), OEM(20), OEM(21)
CONFIGS = 25
TWO_ALTERNATIVES = 14    # the generic configuration with a second text
SHORT_MISSING = 9        # the first-firm configuration listed only with the suffix word
NO_SECOND = (24, 25)     # configurations without a second-firm row
NO_THIRD = (25,)         # ... and without a third-firm row
SUFFIX = part("LDL")


def config_ids():
    seen = []
    while len(seen) < CONFIGS:
        d = digits(5)
        if d not in seen:
            seen.append(d)
    return seen


cfg = config_ids()
generic = [f"{part('BLLDDDDL')} {part('DDDDLLD')}" for _ in range(CONFIGS)]    # 16 characters
second_text = f"{part('BLLDDDDL')} {part('DDDDLLL')}"
first = [f"{part('BDLLDDDL')} {part('DDDLLD')}" for _ in range(CONFIGS)]
second = [f"{part('BLDLDDDL')} {part('DDLLDD')}" for _ in range(CONFIGS)]
third_words = [f"{part('LLL')} {part('D.DL')}" + (f" {part('LLDD')}" if k % 2 else "") for k in range(CONFIGS)]

# row 1: nine one-word names with one "-"; no ConfigID
row(exact(part("BLLDDDD-DDLLDDL") for _ in range(9)), pf=mk, oem=GENERIC, lsi=True)
# rows 2 to 26: the generic configurations
for k in range(CONFIGS):
    alternatives = [generic[k], second_text] if k + 1 == TWO_ALTERNATIVES else [generic[k]]
    row(exact(alternatives), pf=mk, oem=GENERIC, cfg=cfg[k], lsi=True)
# rows 27 to 51: the first firm, the text and the text with the suffix word
for k in range(CONFIGS):
    long = f"{first[k]} {SUFFIX}"
    row(exact([long] if k + 1 == SHORT_MISSING else [first[k], long]), pf=mk, oem=FIRST, cfg=cfg[k], lsi=True)
# rows 52 to 74: the second firm
for k in range(CONFIGS):
    if k + 1 not in NO_SECOND:
        row(exact(second[k]), pf=mk, oem=SECOND, cfg=cfg[k], lsi=True)
# rows 75 to 98: the third firm, the generic text and two or three words
for k in range(CONFIGS):
    if k + 1 not in NO_THIRD:
        row(exact(f"{generic[k]} {third_words[k]}"), pf=mk, oem=THIRD, cfg=cfg[k], lsi=True)
