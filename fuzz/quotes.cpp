// The quotes file of each language, read by the announcer from data/quotes.txt or
// data/quotes_en.txt (the fuzz run works in a folder of its own), then both players given a quote.
#include "game/show/Announcer.h"
#include "support/InputFile.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string data = InputFile::folder() + "/data";
    if (mkdir(data.c_str(), 0700) != 0 || chdir(InputFile::folder().c_str()) != 0) {
        std::perror(data.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputFile::write(data, size, "data/quotes.txt");
    InputFile::write(data, size, "data/quotes_en.txt");
    for (Language language : {Language::Turkish, Language::English}) {
        Announcer announcer(language);
        announcer.loadQuotes();
        announcer.pickQuotes();
    }
    return 0;
}
