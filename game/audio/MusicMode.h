#pragma once
// How the music plays from start-up: once (as it always has), looped forever, or not at all.
enum class MusicMode { Once, Loop, Off };
