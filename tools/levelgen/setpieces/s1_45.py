# 1-45 "Two powder stores": two explosives packed about with cages and guards. Each is walled in
# by its own cages, which stop a dart, so neither can be hit straight: the low one only from above,
# by a dart coming down off the ceiling through the glass over it, the high one by a dart that
# comes down off the ceiling between its cages. Two darts for everything; a third costs the star.
STAGE, INDEX = 0, 44
ROLE = (40, 60)
ELEMENTS = [
    # the low store: an explosive between two cages, glass over all three
    ("07", 220, 53), ("050", 180, 53), ("050", 260, 53),
    ("0304", 180, 80), ("0304", 220, 80), ("0304", 260, 80),
    ("050", 180, 107), ("050", 260, 107), ("06101", 220, 118),
    # the high store on a glass tower
    ("0300", 400, 53), ("0300", 400, 88), ("07", 400, 123),
    ("0304", 352, 96), ("050", 352, 123), ("0304", 448, 96), ("050", 448, 123),
    ("0304", 352, 150), ("06101", 352, 188), ("0304", 448, 150), ("06101", 448, 188),
    ("0304", 400, 150), ("050", 400, 177),
]
WEAPONS = [0, 0, 0, 0]
SOLUTION = [68.12, 58.38]
