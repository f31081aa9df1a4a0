// Autoplay: a child-like random player for scenario scripts (`autoplay SECONDS [seed N]
// [until NAME]`, docs/scenarios.md), used to show that no seed gets a level stuck.
//
// It plays through the scenario's own pointer (the world's input, one frame at a time), so
// everything it does is what a finger does. Each moment:
//   1. It looks at what is awake: tools (a component of class "DrapItem" on an active object
//      whose first collider is enabled), buttons (an enabled collider on an active object
//      that carries a game behaviour, is no tool, and does not leave the level, see below) and
//      carried things (see below; a carried thing is no button).
//   2. It chooses at random: a carried thing (two times in three when anything else is
//      awake), else a tool (two times in three when both kinds are awake), else a button, or,
//      with nothing awake, it waits 0.1 to 0.4 s.
//   3. A tool: the pointer goes down on the tool's collider centre, then makes a stroke of 2 to
//      6 points at 3 to 9 units a second, each point inside a random target collider (shrunk
//      to its middle 60 %), sometimes holding still 0.3 to 2 s on a point, and goes up on the
//      stroke's last point (so a drop onto a target can finish a step). Targets are the
//      enabled colliders of the current step group that are not tools; else every enabled
//      collider of the scene that is no tool and does not leave the level; else random
//      points of the camera's view.
//   4. A carried thing: two times in three the pointer goes down on the thing and makes a
//      stroke as a tool's over the drop targets, up on its last point; else it taps a point
//      inside a drop target (the thing follows the finger there). Drop targets are the
//      enabled colliders of the current step group on objects with no behaviour that are no
//      tool and not carried (an eye, a mark); else the tools' targets but the carried things.
//   5. A button: down on its collider centre, 0 to 2 frames, up there.
//   6. A pause of 0 to 0.3 s.
// A carried thing is what an action picked up and left following the finger: an active
// object with a game behaviour, its first collider enabled, no tool and not leaving the
// level, whose world position is within 0.05 units of the pointer now, and that moved there
// since the pointer last went down (or did not exist then), or was carried already at the
// last moment. What lies on the pointer when the line starts is not carried.
// After every frame it stops: with success when the success screen shows, with a failure
// when the scene changed (the level was left) or the time is up.
//
// The current step group is that of the scene's first Control1: the last of its "gr1" ..
// "gr5" fields that is active in the hierarchy. Success: that Control1's "effFinish" object
// is active in the hierarchy (Control1.SuccessScreen ran), or, given `until NAME`, the object
// NAME is active.
//
// Leaving the level: an object leaves it when one of its components has a described text
// field whose value names a leaving method (kLeaveMethods: "Home", "Play", "PlayGame1" ...,
// "ReplayGame4", "MoreGame", "QuitGame") or when its name holds one of the words "Home",
// "Back", "Replay", "Next" or "Quit" as a word (spelt so, not followed by a lowercase
// letter: "HomeButton", "btnNext", "Quit"; not "Background"). Autoplay never taps such an
// object.
//
// All random choices come from the World's seedable random numbers (Device), seeded with N
// when given, so a seed replays the same game.
#pragma once

#include <string>

namespace ov {

class GameObject;

// Whether a tap on this object would leave the level (see above).
bool leavesLevel(const GameObject& object);

// Whether `name` holds `word` (case as given) not followed by a lowercase letter.
bool nameHasWord(const std::string& name, const std::string& word);

}  // namespace ov
