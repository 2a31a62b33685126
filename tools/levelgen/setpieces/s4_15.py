# 4-15 "The shield wall": a store (an explosive behind a strong cage, two cages on glass above it)
# guarded by a shield bearer before it and a second one on a ledge in mid-air, both with their
# shields towards the character; a crate before the character swallows a low dart. A dart from
# the front only knocks a shield off. Each bearer is taken from behind: one dart off the ceiling
# and the far wall through the high bearer's back, one down the far wall into the explosive's back,
# whose blast takes the low bearer and every cage.
STAGE, INDEX = 3, 14
ROLE = (40, 60)
ELEMENTS = [
    ("0312", 80, 52),  # a crate that swallows a low dart
    ("051", 363, 53), ("07", 400, 53),
    ("0304", 363, 80), ("0304", 400, 80),
    ("050", 363, 107), ("050", 400, 107),
    ("06111", 328, 63),
    ("00107", 300, 110), ("06111", 300, 148),
]
WEAPONS = [0, 0, 0]
SOLUTION = [35.4, 46.4]
