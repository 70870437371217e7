# Family 001: a partner firm's SCSI drives. Row 1 recognises 34 fourteen-character model-number
# stems (each one character shorter than the full model number) and six full model numbers,
# row 2 one model number and writes no OEM.
begin(1, protocol="SCSI")

mk = marketing(24)


def stem():
    """A 14-character model-number stem; the full model number adds one character."""
    return part("LLDDDDLLDDDDLL")


def full():
    return part("LLLDDDLDDDDLDDL")


row(prefix(stem() for _ in range(19)), exact(full()), prefix(stem() for _ in range(15)),
    exact(full() for _ in range(5)), pf=mk, oem=GENERIC)                  # 1: 19 stems, 1 model, 15 stems, 5 models
row(exact(full()), pf=mk)                                                 # 2: one model number, no OEM
