# 3-60 "The citadel": the stage finale, five weapons and none to spare. Behind a low parapet a
# shield bearer guards a strong cage under a roof that leaves a chimney over him: two stabs lobbed
# down the chimney take him from behind and open the cage. A store of a cage, an explosive and a
# covered bearer is sealed under a terrain roof; a second explosive sits on that roof in a nook
# open only towards the far wall, before which a guard walks; a dart off the ceiling and the far
# wall sets it off, and its blast takes the guard wherever he walks and sets off the store. A
# strong cage hangs in the top corner over a shelf, under a block hung from the ceiling: two darts
# off the parapet's face, the near wall, the far wall and the ceiling.
STAGE, INDEX = 2, 59
ROLE = (40, 60)
ELEMENTS = [
    ("00111", 150, 75),  # the parapet
    # the bearer, his strong cage and the roof that leaves the chimney
    ("06110", 200, 63), ("051", 250, 53), ("00110", 284, 65), ("00107", 252, 105),
    # the sealed store and the box in its nook on the roof
    ("050", 312, 53), ("07", 350, 53), ("06121", 410, 63), ("00108", 342, 100), ("00113", 430, 100),
    ("07", 360, 128), ("00109", 333, 130), ("00106", 360, 160),
    # a guard walking the store's roof before the nook, never out of the box's blast
    ("06000", 410, 138), ("08", 392, 138), ("08", 432, 138),
    # the strong cage in the top corner and the block that narrows its lane
    ("051", 28, 292), ("00101", 40, 267), ("00100", 226, 300),
]
WEAPONS = [3, 3, 0, 0, 0]
SOLUTION = [74.1, 74.1, 41.1, 12.85, 12.85]
