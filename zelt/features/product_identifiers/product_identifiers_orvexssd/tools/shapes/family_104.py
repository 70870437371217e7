# Family 104: the SCSI family, two rows. Row 1 is row 2's 22-character stem, a blank and a
# word, and writes no OEM; row 2 runs 2 exact, 15 prefixes, 1 exact (a 16-character code) and
# 15 more prefixes, all 30 prefixes model codes of 14 characters.
begin(104, protocol="SCSI")

mk = marketing(25, ORVEX)
stem = brand(ORVEX, part("SLDDDLLDDDLLDDL"))  # 22 characters
row1_word = word(6)
row2_word = word(9)


def model_code():
    return part("SLLDDDLDDLLDDA")


# row 1: the stem and a word; no OEM
row(exact(f"{stem} {row1_word}"), pf=mk)
# row 2: the stem, the stem and another word, 15 prefixes, a 16-character code, 15 prefixes
row(exact(stem, f"{stem} {row2_word}"), prefix(model_code() for _ in range(15)),
    exact(part("SDLLDDDLLDDDLLDD")), prefix(model_code() for _ in range(15)), pf=mk, oem=GENERIC)
