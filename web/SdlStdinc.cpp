// SDL's C-library helpers that the browser build's SDL declares but does not provide.
#include <SDL.h>
#include <cstring>

extern "C" char* SDL_strstr(const char* haystack, const char* needle) {
    return const_cast<char*>(std::strstr(haystack, needle));
}
