# 2-45 "The great stores": two explosives, each walled in by its own cages with guards about it.
# Neither can be hit straight; each is reached by a dart that comes down off the ceiling.
STAGE, INDEX = 1, 44
ROLE = (40, 60)
ELEMENTS = [
    # the low store, guards standing either side of it
    ("07", 220, 53), ("050", 180, 53), ("050", 260, 53),
    ("0304", 180, 80), ("0304", 220, 80), ("0304", 260, 80),
    ("050", 180, 107), ("050", 260, 107), ("06101", 220, 118),
    ("06101", 150, 63), ("06100", 290, 63),
    # the high store on a stone-footed glass tower
    ("0300", 400, 53), ("0300", 400, 88), ("07", 400, 123), ("050", 436, 53),
    ("0304", 352, 96), ("050", 352, 123), ("0304", 448, 96), ("050", 448, 123),
    ("0304", 352, 150), ("06101", 352, 188), ("0304", 448, 150), ("06101", 448, 188),
    ("0304", 400, 150), ("06101", 400, 188),
]
WEAPONS = [0, 0, 0]
SOLUTION = [68.12, 48.88]
