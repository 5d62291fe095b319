#pragma once
// F12's picture of the game: the current frame read back from OpenGL and written as a PNG into a
// folder (screenshots/, where Folders::outputPath puts it) with a timestamped name. The path goes to
// standard output; a folder or file that cannot be written gives a message on standard error
// and nothing else (the game goes on).
#include "engine/app/Letterbox.h"
#include "game/Folders.h"

#include <string>
#include <vector>

class Screenshot {
public:
    explicit Screenshot(const std::string& folder = Folders::program().outputPath("screenshots"));

    void request() { pending = true; } // the next saveIfRequested writes a picture
    bool isRequested() const { return pending; }

    // When requested: reads the game's picture, the area's pixels of the GL read buffer (window
    // pixels from the lower left; in full screen the bars are left out), and writes them as an RGB
    // PNG, creating the folder when missing. Returns true when a file was written; the request is
    // used up either way. Needs the GL context.
    bool saveIfRequested(const Letterbox& area);
    const std::string& lastPath() const { return savedPath; } // "" until a picture is written

private:
    std::string freshPath() const; // folder/zapra-YYYYMMDD-HHMMSS-mmm.png, not yet taken
    // The area's RGB pixels of the GL read buffer, top row first.
    std::vector<unsigned char> readFrame(const Letterbox& area) const;

    std::string folder;
    bool pending = false;
    std::string savedPath;
};
