# Family 095: NVMe drives of two marketing strings; model codes stand bare and behind
# "KORVANTA ". Row 1 also holds the placeholder text "MODELNUMBER" that some drives report.
begin(95, protocol="NVME")

mk1, mk2 = marketing(22, KORVANTA), marketing(25, KORVANTA)
A = OEM(1)

_FORMS = ["LLDDDLLDDAL", "LLDDDLLDDALDD", "LLDDDLLDDALDDLA", "LLDDDLLDDALDDLADL", "LLDDDLLDDALDDLADLLDD",
          "LLDDDLLDDALDDLADLLDDLAD"]  # bare model codes of 11 to 23 characters
_n = [0]


def model_code():
    c = part(_FORMS[_n[0] % len(_FORMS)])
    _n[0] += 1
    return c


def pairs(n):
    out = []
    for _ in range(n):
        c = model_code()
        out += [c, brand(KORVANTA, c)]
    return out


# The longest: "KORVANTA " and a 27-character code.
LONGEST = brand(KORVANTA, part("LLDDDLLDDALDDLADLLDDLADLLDA"))
assert len(LONGEST) == 36

further = ["MODELNUMBER", LONGEST] + [model_code() for _ in range(16)] + \
          [brand(KORVANTA, model_code()) for _ in range(15)]       # 33 without a pair

row(exact(pairs(20), further), pf=mk1, oem=GENERIC)   # 1: 20 pairs, 33 more
row(exact(pairs(9)), pf=mk1, oem=A)                   # 2: 9 pairs
row(exact(pairs(17)), pf=mk2, oem=GENERIC)            # 3: 17 pairs
row(exact(pairs(8)), pf=mk2, oem=A)                   # 4: 8 pairs
