# 1-60 "The long way round": thrown from the right-hand side. The store in the far corner (an
# explosive between two strong cages, glass over them, a guard on top) can only be set off from
# above; the cage that takes three hits hides behind a crate that swallows every straight dart; a
# last cage hangs in the top left corner over a terrain shelf, behind a block hung at the mouth of
# the gap. Five darts, none to spare: one for the store, three for the cage, and the last threaded
# into the gap, where it skips off the shelf and the ceiling into the corner.
STAGE, INDEX = 0, 59
ROLE = (440, 60)
ELEMENTS = [
    # the store: an explosive between two strong cages under glass, in the far corner
    ("051", 30, 53), ("07", 70, 53), ("051", 110, 53),
    ("0304", 30, 80), ("0304", 70, 80), ("0304", 110, 80), ("06100", 70, 118),
    # a cage that takes three hits, too far from the store for its blast
    ("052", 250, 53),
    # crates that swallow a careless dart
    ("0312", 180, 52), ("0312", 330, 52),
    # a cage in the top left corner over a terrain shelf; a block hung at the gap's mouth narrows it
    ("050", 28, 292), ("00101", 40, 267), ("00101", 100, 267), ("00100", 140, 299),
]
WEAPONS = [0, 0, 0, 0, 0]
SOLUTION = [127.5, 110.5, 110.5, 110.5, 143.9]
