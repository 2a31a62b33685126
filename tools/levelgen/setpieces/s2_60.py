# 2-60 "The leaning pillar": thrown from the right-hand side, from a terrain stand. The store in
# the far corner can only be set off from above; the cage that takes three hits stands beside a
# stone pillar that falls on it when struck from the far side; a cage that takes three hits sits on
# a terrain shelf high on the right, behind a narrow slot between two terrain blocks, and the darts
# that reach it go off the far wall past a guard on a ledge and come down off the ceiling through
# the slot. Five darts, none to spare, each with its own job.
STAGE, INDEX = 1, 59
ROLE = (440, 100)
ELEMENTS = [
    ("00103", 440, 55),  # the character's stand
    ("051", 30, 53), ("07", 70, 53), ("051", 110, 53),
    ("0304", 30, 80), ("0304", 70, 80), ("0304", 110, 80), ("06100", 70, 118),
    ("052", 250, 53),
    ("0321", 205, 65), ("0335", 330, 45),
    ("00108", 420, 230), ("052", 440, 258),
    ("00105", 60, 185), ("06100", 60, 223),
    ("00100", 388, 300), ("00100", 380, 250),
]
WEAPONS = [0, 0, 0, 0, 0]
SOLUTION = [129.88, 212.0, 163.2, 163.2, 163.2]
