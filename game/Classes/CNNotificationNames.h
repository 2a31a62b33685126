// The names of the notifications the game's screens, dialogs and player data post to each other,
// spelled once. (The platform's own, MXApplication's and MXFacebook's, stay with those classes.)
#pragma once

namespace CNNotificationNames {

// The player's data changed (lives, coins, a purchase): screens redraw what they show of it.
constexpr const char* REFRESH = "NOTIFICATION_REFRESH";
// A login to the game server ended, whether it worked or not (object: the login result).
constexpr const char* LOGGED_IN = "NOTIFICATION_LOGGED_IN";
// Life messages arrived from friends.
constexpr const char* LIFE_MESSAGES = "NOTIFICATION_LIFEAS";
// The life messages were all answered.
constexpr const char* LIFE_END = "NOTIFICATION_LIFEEND";
// A life message was ticked or unticked in the list.
constexpr const char* LIFE_SELECTED = "NOTIFICATION_LIFESELECTED";
// The player logged in to Facebook.
constexpr const char* FACEBOOK_LOGGED_IN = "NOTIFICATION_FACEBOOK_LOGGEDIN";
// A finished level goes back to the lobby.
constexpr const char* GAME_TO_LOBBY = "NOTIFICATION_GAME_TO_LOBBY";

}  // namespace CNNotificationNames
