# 4-60 "Everything at once": the stage finale, five weapons and a job for each. A tower of three
# cages with a covered shield bearer on top; a cage down a well; a shield bearer in a nook, his
# shield and a wall towards the character and a roof over him; a store (two explosives, a cage and
# a strong cage) under a lid, thick over its near end so that a bomb bursting on it stays out of
# reach of the powder, its end box in the gap by the far wall. The triple dart takes the
# tower's three cages at once, the bomb bursts on the cover and takes the bearer, the stab drops
# into the well, a dart off the ceiling and the far wall takes the nook's bearer from behind, and
# the last dart comes down the gap and sets the store off.
STAGE, INDEX = 3, 59
ROLE = (40, 60)
ELEMENTS = [
    ("050", 150, 53), ("050", 150, 88), ("050", 150, 123), ("06121", 150, 169),
    ("00111", 245, 75), ("00111", 297, 75), ("00100", 245, 125), ("00100", 297, 125), ("050", 271, 53),
    ("07", 428, 53), ("050", 393, 53), ("07", 358, 53), ("052", 323, 53),
    ("00106", 336, 81), ("00107", 406, 81), ("00106", 338, 101), ("00106", 338, 121),
    ("00106", 304, 150), ("00109", 282, 180), ("00106", 304, 210), ("06111", 322, 188),
]
WEAPONS = [1, 2, 3, 0, 0]
SOLUTION = [15.0, 50.0, 55.0, 20.6, 47.05]
