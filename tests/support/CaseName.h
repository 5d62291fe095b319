#pragma once
// Names a parameterised test after its case's `name` field, so CTest lists readable names.
#include <cctype>
#include <string>

struct CaseName {
    template <typename Info> std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};
