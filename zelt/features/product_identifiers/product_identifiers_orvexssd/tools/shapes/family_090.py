# Family 090: NVMe drives, every model number "ORVEX " and a model code; row 1 also holds five
# code-name phrases, one the first 40 characters of another and two longer than the 40-byte
# model field (they can never match a drive). Rows 4, 5, 6 and 8 are rulers.
begin(90, protocol="NVME")

mk1, mk2, mk3 = marketing(24, ORVEX), marketing(26, ORVEX), marketing(22, ORVEX)
A, B = OEM(0), OEM(19)

_CODE_FORMS = ["LLDDDLLDDDLAD", "LLDDDLLDDDLADLL", "LLDDDLLDDDLADLLDD", "LLDDDLLDDDLADLLDDLAD",
               "LLDDDLLDDDLADLLDDLADLLDD"]  # model codes of 13 to 24 characters
_next_form = [0]


def orvex(n):
    out = []
    for _ in range(n):
        out.append(brand(ORVEX, part(_CODE_FORMS[_next_form[0] % len(_CODE_FORMS)])))
        _next_form[0] += 1
    return out


def phrase(length):
    # "ORVEX ", the family's code name and invented words, exactly `length` characters.
    text = brand(ORVEX, code())
    while len(text) < length:
        rest = length - len(text) - 1
        text += " " + word(rest if rest <= 8 or rest - 6 < 3 else 6)
    assert len(text) == length and not text.endswith(" ")
    return text


LONG = phrase(44)
PHRASES = [LONG, truncate(LONG, 40), phrase(42), phrase(32), phrase(37)]
assert not PHRASES[1].endswith(" ")

row(exact(orvex(20), PHRASES), pf=mk1, oem=GENERIC)     # 1: 20 model codes, 5 code-name phrases
row(exact(orvex(1)), pf=mk1, oem=A)                      # 2
row(exact(orvex(3)), pf=mk1, oem=B)                      # 3
row(exact(orvex(3)), pf=mk2, oem=GENERIC, ff="Ruler")    # 4
row(exact(orvex(2)), pf=mk2, oem=B, ff="Ruler")          # 5
row(exact(orvex(8)), pf=mk3, oem=GENERIC, ff="Ruler")    # 6
row(exact(orvex(1)), pf=mk3, oem=A)                      # 7
row(exact(orvex(5)), pf=mk3, oem=B, ff="Ruler")          # 8
