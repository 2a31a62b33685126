# 2-60 "The leaning pillar": thrown from the right-hand side, from a terrain stand. The store in
# the far corner can only be set off from above; the cage that takes three hits stands beside a
# stone pillar that falls on it when struck from the far side; a strong cage sits on a terrain
# shelf high on the right. Four darts, each with its own job, earn three stars.
STAGE, INDEX = 1, 59
ROLE = (440, 100)
ELEMENTS = [
    ("00103", 440, 55),  # the character's stand
    ("051", 30, 53), ("07", 70, 53), ("051", 110, 53),
    ("0304", 30, 80), ("0304", 70, 80), ("0304", 110, 80), ("06100", 70, 118),
    ("052", 250, 53),
    ("0321", 205, 65), ("0335", 330, 45),
    ("00108", 420, 230), ("051", 440, 258),
]
WEAPONS = [0, 0, 0, 0, 0]
SOLUTION = [129.88, 212.0, 163.38, 163.38]
