# Family 099: ATA drives of five marketing strings. Rows 5 and 11 try their exact model
# numbers first, then prefixes of 14-character model codes; five of row 5's model numbers begin
# with row 11's prefixes and so take row 5. Row 6 writes "M2", rows 2, 8 and 9 "M_2".
begin(99, protocol="ATA")

mk = [None, marketing(22, ORVEX), marketing(24, ORVEX), marketing(25, ORVEX), marketing(23, ORVEX),
      marketing(26, ORVEX)]  # no. 1 to no. 5
A, B, C, D, E = OEM(3), OEM(5), OEM(10), OEM(16), OEM(21)


def code14():
    return part("LLDDDLLDDDLADL")


_spaced_count = [0]


def spaced(code):
    # A 14-character model code, seven blanks and a second code of 15 or 18 characters, in turn.
    _spaced_count[0] += 1
    return code + blanks(7) + part("LLDDDLLDDDLADLLDDA" if _spaced_count[0] % 2 else "LLDDDLLDDDLADLL")


_FORMS = [lambda: part("LLDDDLLDDDLAD"), lambda: brand(ORVEX, part("LLDDDLLDDDLADL")),
          lambda: brand(ORVEX, part("LLDDDLLDDDLADLLDA")), lambda: part("LLDDDLLDDDLADLL")]
_n = [0]


def models(n):
    out = []
    for _ in range(n):
        out.append(_FORMS[_n[0] % len(_FORMS)]())
        _n[0] += 1
    return out


def other_spaced(n):
    return [spaced(code14()) for _ in range(n)]


P5 = code14()                        # row 5's prefix
P11 = [code14() for _ in range(18)]  # row 11's prefixes
assert len(set(P11 + [P5])) == 19

R5 = models(17) + [spaced(P5) for _ in range(2)] + [spaced(p) for p in P11[:5]]
R11 = [spaced(p) for p in P11[5:12]]

row(exact(models(8)), pf=mk[1], oem=GENERIC)                               # 1
row(exact(models(4)), pf=mk[2], oem=GENERIC, ff="M_2")                     # 2
row(exact(models(3), other_spaced(2)), pf=mk[3], oem=A, ff="_2_5in")       # 3
row(exact(models(4), other_spaced(2)), pf=mk[3], oem=B, ff="_2_5in")       # 4
row(exact(R5), prefix(P5), pf=mk[4], oem=B, ff="_2_5in")                   # 5: 24 exact, then the prefix
row(exact(models(15)), pf=mk[4], oem=C, ff="M2")                           # 6
row(exact(models(14), other_spaced(2)), pf=mk[4], oem=GENERIC, ff="_2_5in")  # 7
row(exact(models(18)), pf=mk[4], oem=A, ff="M_2")                          # 8
row(exact(models(16)), pf=mk[4], oem=D, ff="M_2")                          # 9
row(exact(models(10), other_spaced(2)), pf=mk[4], oem=E, ff="_2_5in")      # 10
row(exact(R11), prefix(P11), pf=mk[5], oem=B, ff="_2_5in")                 # 11: 7 exact, then 18 prefixes
row(exact(models(10)), pf=mk[5], oem=C)                                    # 12
row(exact(models(5), other_spaced(1)), pf=mk[5], oem=GENERIC, ff="_2_5in") # 13
row(exact(models(4), other_spaced(2)), pf=mk[5], oem=A, ff="_2_5in")       # 14
row(exact(models(24)), pf=mk[5], oem=D, ff="_2_5in")                       # 15
row(exact(models(12)), pf=mk[5], oem=E, ff="_2_5in")                       # 16
