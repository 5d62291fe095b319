#pragma once
// The language the game speaks to its players, chosen at start-up (config.ini's `language`).
enum class Language : unsigned char {
    Turkish, // "tr", the default
    English, // "en"
};
