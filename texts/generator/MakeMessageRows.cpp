// Build tool: turns texts/messages.tsv into the C++ array MessageRows.
//
//   MakeMessageRows <messages.tsv> <MessageRows.cpp>
//
// The tool checks the file against the group table (see MessageTable.h for
// its format) and stops the build with the line number of the first fault.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "texts/generator/MessageTable.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: MakeMessageRows <messages.tsv> <MessageRows.cpp>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::string code;
    try {
        code = ConvertMessageTable(in);
    } catch (const MessageTableFault& f) {
        std::cerr << argv[1] << ":" << f.line << ": " << f.what << "\n";
        return 1;
    }
    // Write beside the target and rename, so a failed run leaves no half file.
    const std::string temp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << code;
        if (!out) {
            std::cerr << temp << ": cannot be written\n";
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": cannot be replaced\n";
        return 1;
    }
    return 0;
}
