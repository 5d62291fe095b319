#pragma once
// Process-wide cache from an upper-cased image path to the OpenGL texture made for it.
// While logging is on, every lookup and insertion is logged to standard output (off from the
// start: a hundred lines at every start would bury what a player needs to read). GL textures are
// never deleted.
#include <cstdint>
#include <map>
#include <string>

class TextureManager {
public:
    static TextureManager& instance();

    int32_t get(const char* path) const;      // the stored name, or -1 when not cached
    void add(const char* path, int32_t name); // the first name stored for a path stays
    void setLogging(bool on) { logging = on; }

private:
    TextureManager() = default;
    std::map<std::string, int32_t> names;
    bool logging = false;
};
