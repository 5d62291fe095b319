/*
 * Keeps one path-to-name map for the whole process, built at the first instance() call; get()
 * changes nothing, so a miss stays a miss until add().
 */
#include "engine/resources/TextureManager.h"

#include <cstdio>

TextureManager& TextureManager::instance() {
    static TextureManager manager;
    return manager;
}

int32_t TextureManager::get(const char* path) const {
    auto found = names.find(path);
    if (found == names.end()) {
        if (logging) std::printf("TextureManager::get() : not in cache! (%s)\n", path);
        return -1;
    }
    if (logging) std::printf("TextureManager::get() : in cache! id = %d path = %s\n", found->second, path);
    return found->second;
}

void TextureManager::add(const char* path, int32_t name) {
    // emplace leaves an existing entry alone and reports false, so a repeated path logs nothing.
    if (names.emplace(path, name).second && logging)
        std::printf("TextureManager::add() : id = %d path = %s\n", name, path);
}
