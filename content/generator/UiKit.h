#pragma once

#include "Canvas.h"

// The menu look shared by every screen: deep navy panels with a gold rim, glossy pill buttons and
// round icon buttons, and the small icons drawn on them.
class UiKit {
public:
    enum class State { Normal, Pressed, Disabled };

    static void panel(Canvas& c, double x, double y, double w, double h, double radius);
    static void innerPanel(Canvas& c, double x, double y, double w, double h, double radius,
                           const Color& tint);
    static void pill(Canvas& c, double x, double y, double w, double h, const Color& color, State state);
    static void roundButton(Canvas& c, const Color& color, State state);
    static Color stateColor(const Color& color, State state);

    // Icons centred on (x, y) with size s (about the icon's height).
    static void star(Canvas& c, double x, double y, double s, const Color& color);
    static void heart(Canvas& c, double x, double y, double s);
    static void arrow(Canvas& c, double x, double y, double s, bool left, const Color& color);
    static void home(Canvas& c, double x, double y, double s);
    static void play(Canvas& c, double x, double y, double s);
    static void menuGrid(Canvas& c, double x, double y, double s);
    static void replay(Canvas& c, double x, double y, double s);
    static void next(Canvas& c, double x, double y, double s);
    static void cross(Canvas& c, double x, double y, double s);
    static void gear(Canvas& c, double x, double y, double s);
    static void pause(Canvas& c, double x, double y, double s);
    static void cart(Canvas& c, double x, double y, double s);
    static void envelope(Canvas& c, double x, double y, double s);
    static void tick(Canvas& c, double x, double y, double s, const Color& color);
    static void friends(Canvas& c, double x, double y, double s);
};
